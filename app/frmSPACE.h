// The main window: case tabs, the step-0 pane, the parameter pane and the result and data pane.
#pragma once

#include <QMainWindow>
#include <QString>

class frmSPACE : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSPACE(QWidget* parent = nullptr);
    ~frmSPACE() override;

    // Form-level state, read and written by the window's handlers and the routines they call.
    qint16 CaseShown = 0;          // 1 once the current case's controls are filled
    qint16 SelectedTabIndex = 0;   // 1-based index of the selected case tab
    qint16 PkFitCurveShown = 0;
    qint16 LogPlot = 0;
    qint16 CellKeyCount = 0;
    QString ThicknessFrameCaption[2];
    QString ConditionCaption[2];
    QString DermalDistanceCaption[2];

    void Form_Load();
    void cmdExit_Click();
    void FileExit_Click();

    // --- Cases and wizard steps (frmSPACE_cases.cpp, frmSPACE_wizard.cpp) ---
    // The load's last steps: the case commands are hooked up, every tab removed and the
    // first case created.
    void StartCases();
    // A new case from the current model state, without its results, shown at step 0.
    void AddNewCase(qint16& caseShown);
    // Stores the current case into its two files. False, with the reason in `message`,
    // when a file could not be written; the case files are then as they were.
    bool SaveCurrentCase(QString& message);
    // The tab switch: saves the case left (a failed save keeps it selected), loads the chosen one.
    void tbsD_Click();
    void cmdAdd_Click();
    void SaveAsCommand();       // File > Save As
    void ResetCommand();        // File > Reset and the Reset button
    void DeleteCaseCommand();   // Tools > Delete Selected Data
    // After the Open dialog has put a file's case into the model state: the tab and the
    // window caption take `path`, the step-0 pane and the case's files follow the case.
    // False, with the reason in `message`, when the case files could not be written.
    bool ShowOpenedCase(const QString& path, QString& message);

    void ShowWizardStep(qint16& step, qint16& caseShown);
    void ShowModeChoices(qint16 mode);
    void ReadModeChoices();
    void cmdNext_Click();
    void cmdBack_Click();
    void optMode_Click(int index);
    void optM0_Click(int index);
    void optM02_Click(int index);
    void optM1_Click(int index);
    void cmdOpen_Click(int index);
    void sstD_Click(int control, int previousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;  // runs Form_Resize
    void closeEvent(QCloseEvent* event) override;    // runs Form_Unload

private:
    void Form_Resize();
    void Form_Unload();

    // Cases and wizard steps.
    void ConnectCaseControls();
    // Shows the mode `mode` (0 simulation, 1 data analysis) on the step-0 pane without
    // changing the case: the option, its colour and its frame.
    void ShowModePane(int mode);
    // Loads the case of the selected tab; false (and the previous tab selected again) when
    // its files cannot be read.
    bool LoadSelectedCase(int previousIndex);
    void RemoveAllCaseTabs();
    qint16& CurrentCaseStep();
};

// The one main window instance, or null before it loads and after it unloads.
frmSPACE* MainWindow();
