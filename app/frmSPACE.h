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

protected:
    void resizeEvent(QResizeEvent* event) override;  // runs Form_Resize
    void closeEvent(QCloseEvent* event) override;    // runs Form_Unload

private:
    void Form_Resize();
    void Form_Unload();
};

// The one main window instance, or null before it loads and after it unloads.
frmSPACE* MainWindow();
