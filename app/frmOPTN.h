// The Calculation Options dialog.
#pragma once

#include <QDialog>

#include <array>

struct ModelState;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// @brief "PERM-SIM Calculation Options": output interval and mesh of simulations, the error
// type of observed data, the curve-fitting weights and the series terms of the skin
// distribution fit. OK stores the choices in the state's CalcOptions, writes them to the
// settings file and derives the run settings; Cancel changes nothing.
class frmOPTN : public QDialog {
    Q_OBJECT
public:
    // Shows the options of `state`; stored indices outside a list's entries are replaced
    // (and stored back) at once.
    explicit frmOPTN(ModelState& state, QWidget* parent = nullptr);

    // The one dialog on the program's state, created on first use; ShowForm opens it.
    static frmOPTN* Instance();

    QTabWidget* sstO;
    std::array<QComboBox*, 5> cboOpt{};
    std::array<QRadioButton*, 2> optOpt{};
    std::array<QRadioButton*, 2> optOpt2{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Unload();

    ModelState& m_state;
};
