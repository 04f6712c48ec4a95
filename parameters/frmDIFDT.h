// The browser of diffusion coefficients of drugs, with Input into page 1.
#pragma once

#include "refbrowser.h"

// @brief "Diffusivity Data": Input writes the coefficient into the matrix diffusion
// coefficient of the drug-dissolved or drug-dispersed matrix.
class frmDIFDT : public EntryBrowser<DiffusivityEntry> {
    Q_OBJECT
public:
    explicit frmDIFDT(QWidget* parent);

protected:
    QStringList EntryTexts(int position) const override;
    bool InputEntry(int position) override;
};
