// The calculator of the page-4 compartment parameters from an intravenous bolus study.
#pragma once

#include "aidwindows.h"
#include "pkcalc.h"

#include <QStringList>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WantedLine;

// @brief "Calculator for Pharmacokinetic Parameters": the exponential model of one to three
// compartments or moment analysis. OK writes V1..V3 in mL and K10..K31 in the time unit
// chosen into page 4; it is enabled only while the dialog shows the inputs of a successful
// Calculate.
class frmCALPK : public AidWindow {
    Q_OBJECT
public:
    // Opened through AidInstance, so that it exists once.
    explicit frmCALPK(QWidget* parent);

    std::array<QComboBox*, 3> cboP{};
    std::array<QLineEdit*, 9> txtP{};
    std::array<QRadioButton*, 2> optP{};
    std::array<QLabel*, 8> lblPP{};
    QPushButton* cmdCalc = nullptr;
    WantedLine* lblWanted = nullptr;  // what Calculate and OK wait for, and the boxes holding no number
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void optP_Click(int method);
    void cmdCalc_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // After any change of a box, a unit or the method: the Calculate gate, and OK only while
    // the inputs of the last Calculate are shown; the line under the calculator says what
    // each greyed button waits for and names every box in use whose text is no number.
    void txtP_Change();
    // Group 0 (exponential inputs) or 1 (moment inputs) on or off, and the result labels the
    // group's model computes.
    void EnableInputGroup(int group, bool enabled);

private:
    void Form_Load();
    PkCalcInputs ReadInputs() const;
    // Box `box` (0..8, as txtP) as the messages name it.
    QString BoxCaption(int box) const;
    // Every box text, unit and the method, so that OK can tell whether they changed.
    QStringList InputState() const;
    void ShowResults();
    // The captions of AUC and MRT with the units they are read in, from the unit lists.
    void ShowMomentUnits();

    int m_method = kPkExponentialModel;
    PkCalcResult m_result;                      // of the last Calculate; all 0 until one succeeds
    QStringList m_calculatedInputs;             // InputState() of the last successful Calculate
    std::array<QLabel*, 2> m_momentCaptions{};  // of AUC and MRT: lblP(7), lblP(8)
};
