// The estimation of the page-3 skin permeation parameters from a predictive model.
#pragma once

#include "aidwindows.h"
#include "modelstate.h"

#include <QPixmap>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class WantedLine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// @brief "Parameters Estimation from Predictive Model": Dsc from the molecular weight, Dvs
// from Dsc and a ratio, Ksc/vs from Ko/w and Cs from a flux, each by its own Calculate. OK
// applies the ticked rows with the values their result boxes show. An estimate goes (its box
// emptied, its row unticked, its field 0) once a box it was calculated from has been left
// showing another value, or OK or a Calculate is pressed while it does, so that OK never
// applies it beside inputs it was not made from; the keys typed on the way to the value a box
// had drop nothing. The dialog works on a copy of the case's estimation data: OK keeps with
// the case the inputs and estimates it changed (those another aid has not changed meanwhile),
// and closing it any other way leaves the case as it was when the dialog opened.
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
    // The user's edit of an input or result box is done (InstallEditDoneHandler): drops the
    // estimates calculated from a value the boxes no longer show, then UpdateEstimateButtons.
    void Box_Validate();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The Calculate buttons and OK from the boxes: each is off while an input of its equation
    // (for OK, a ticked row's result) does not read above 0, and the line under the rows names
    // every box whose text is no number and what each greyed button waits for.
    void UpdateEstimateButtons();
    // The estimation data as OK would keep them with the case: the case's when the dialog
    // opened, with the inputs and estimates of each Calculate since and without those dropped.
    const EstimationDataRecord& Estimation() const { return m_edit; }

private:
    // @brief An estimate as Calculate wrote it: the text of its result box and what the
    // boxes of its equation read then.
    struct Calculated {
        QString Text;
        std::vector<std::optional<double>> Inputs;
    };

    void Form_Load();
    bool TwoLayers() const;
    // The boxes the equation of row `row` reads, with their captions, in the order the line
    // under the rows names them.
    std::vector<std::pair<const QLineEdit*, const QLabel*>> RowInputs(int row) const;
    std::vector<std::optional<double>> RowInputValues(int row) const;
    // The longest line of wants while no box holds a text that is no number: every Calculate
    // of the skin model waiting for each of its inputs and OK for every row it can apply.
    QString LongestWants() const;
    // Empties every row whose calculated estimate was made from a value its boxes no longer
    // show, and so on down the rows that read an emptied one; a result typed over is the
    // user's value and stays.
    void DropStaleEstimates();

    qint16 m_skinModel = 0;
    std::array<std::optional<Calculated>, 4> m_calculated;  // rows showing what Calculate gave
    EstimationDataRecord m_opened;                          // the case's when the dialog opened
    EstimationDataRecord m_edit;                            // what the Calculates and drops made of it
};

// The picture of the predictive model's formulas, black on a transparent ground.
QPixmap DrawPredictiveModelPicture();
