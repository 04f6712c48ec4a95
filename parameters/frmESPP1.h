// The calculator of the page-3 skin permeation parameters from in vitro data.
#pragma once

#include "aidwindows.h"
#include "invitrocalc.h"
#include "modelstate.h"

#include <QStringList>

#include <array>
#include <vector>

class MainForm;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WantedLine;

// @brief "Parameters Calculator from In Vitro Data": thicknesses, fluxes and time lags in,
// Dsc, Dvs, Ksc/vs and Cs (one layer: D and Cs) out through the engine. OK copies the
// estimates of the last successful Calculate into SkinParams and page 3; they are shown, and
// OK is enabled, only while the boxes show the inputs of that Calculate. It says so when the
// estimates were calculated for other skin thicknesses than those the simulation will use.
class frmESPP1 : public AidWindow {
    Q_OBJECT
public:
    // Opened through AidInstance, so that it exists once.
    explicit frmESPP1(QWidget* parent);

    std::array<QGroupBox*, 2> fraV{};
    std::array<QGroupBox*, 2> fraP{};
    std::array<QLineEdit*, 9> txtV{};
    std::array<QLabel*, 9> lblV{};
    std::array<QLabel*, 6> lblP{};
    std::array<QLabel*, 6> lblP2{};
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdImport = nullptr;
    WantedLine* lblWanted = nullptr;  // what Calculate and OK wait for, and the boxes holding no number
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdCalc_Click();
    void cmdImport_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Any change of an input box: the Calculate gate, and OK and the results shown only for
    // the inputs calculated; the line under the frames says what each greyed button waits for
    // and names every box whose text is no number.
    void txtV_Change();

private:
    void Form_Load();
    // The boxes of the skin model the dialog opened with.
    QList<QLineEdit*> ModelBoxes() const;
    QStringList ModelBoxTexts() const;
    // The estimates of the last successful Calculate in the result labels, or empty labels.
    void ShowEstimates(bool shown);
    // The skin thicknesses of the estimates OK writes, beside those the skin structure page
    // gives the simulation.
    std::vector<SkinThickness> Thicknesses(const MainForm& form) const;

    qint16 m_skinModel = 0;
    QStringList m_calculatedInputs;    // the box texts of the last successful Calculate
    EstimationDataRecord m_estimates;  // and its estimates
};
