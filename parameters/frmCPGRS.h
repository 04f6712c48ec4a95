// The progress window of a simulation run.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// @brief "PERM-SIM" progress window: the time step of the engine, the percentage done and Stop,
// the default button, so Enter stops the run too. It cannot be closed from its title bar nor
// by Escape: only Stop or the end of the run close it.
class frmCPGRS : public QDialog {
    Q_OBJECT
public:
    // The designed window, not yet shown; `stop` is what Stop does before the window closes.
    frmCPGRS(QWidget* parent, std::function<void()> stop);
    ~frmCPGRS() override;

    QLabel* lblC2 = nullptr;  // "lblC2(0)"
    QLabel* lblC = nullptr;
    QProgressBar* prbC = nullptr;
    QPushButton* cmdStop = nullptr;

    // Shows the hourglass and the window at the top-left corner of the screen, modeless.
    void Form_Load();
    // Closes the window, brings the main window to the front and ends the hourglass. Running
    // it again does nothing.
    void Form_Unload();
    // Stop: runs the stop action, then Form_Unload.
    void cmdStop_Click();

    // The engine's reports: the percentage done (0..100) and the time step in seconds.
    void ShowProgress(int percent);
    void ShowTimeStep(double stepSeconds);

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    std::function<void()> m_stop;
    bool m_loaded = false;
    bool m_closing = false;
};
