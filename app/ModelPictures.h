// Pictures of the step-0 pane and the parameter pages, drawn to the picture's current size.
#pragma once

#include "FrameWidgets.h"

enum class PictureKind {
    FormulationConstant,
    FormulationDissolved,
    FormulationDispersed,
    FormulationVehicle,
    Skin2Layer,
    Skin1Layer,
    HintAucDeconvolution,
    HintCurveFitting,
    ClearanceSink,
    ClearanceSubcutaneous,
    InVitroCell,
    EnzymeUniform,
    EnzymeConvex,
    PdLinear,
    PdLogLinear,
    PdEmax,
    PdInhibitoryEmax,
    JuskoI,
    JuskoII,
    JuskoIII,
    JuskoIV,
};

class ModelPicture : public PictureBox {
    Q_OBJECT
public:
    ModelPicture(PictureKind kind, QWidget* parent = nullptr);
    PictureKind Kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureKind m_kind;
};
