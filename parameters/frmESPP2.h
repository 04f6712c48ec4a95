// The estimation of the page-3 skin permeation parameters from a predictive model.
#pragma once

#include "aidwindows.h"

#include <QPixmap>

#include <array>

class QCheckBox;
class QGroupBox;
class WantedLine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// @brief "Parameters Estimation from Predictive Model": Dsc from the molecular weight, Dvs
// from Dsc and a ratio, Ksc/vs from Ko/w and Cs from a flux, each by its own Calculate. OK
// applies the ticked rows with the values their result boxes show.
class frmESPP2 : public AidWindow {
    Q_OBJECT
public:
    // Opened through AidInstance, so that it exists once.
    explicit frmESPP2(QWidget* parent);

    QPlainTextEdit* txtC = nullptr;
    std::array<QGroupBox*, 4> fraP{};
    std::array<QLineEdit*, 6> txtE{};
    std::array<QLabel*, 6> lblE{};
    std::array<QPushButton*, 4> cmdCalcP{};
    std::array<QLineEdit*, 4> txtP{};
    std::array<QLabel*, 4> lblP{};
    std::array<QCheckBox*, 4> chkP{};
    WantedLine* lblWanted = nullptr;  // the boxes OK waits for and those holding no number
    QLabel* picP = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdCalcP_Click(int index);
    void chkP_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The Calculate buttons and OK from the boxes: each is off while an input of its equation
    // (for OK, a ticked row's result) does not read above 0, and the line under the rows names
    // every box whose text is no number and what each greyed button waits for.
    void UpdateEstimateButtons();

private:
    void Form_Load();
    bool TwoLayers() const;

    qint16 m_skinModel = 0;
};

// The picture of the predictive model's formulas, black on a transparent ground.
QPixmap DrawPredictiveModelPicture();
