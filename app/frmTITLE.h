// The title window shown while the program initialises.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// Time the title window stays up before the main window opens, in milliseconds.
inline constexpr int kTitleShowMs = 2000;

// @brief The title window: a fixed, captionless picture centred on the screen. Its load runs
// the start-up initialisation; its timer opens the main window and closes it.
class frmTITLE : public QWidget {
    Q_OBJECT
public:
    // `showMs`: time from the load to the main window, kTitleShowMs but for tests.
    explicit frmTITLE(int showMs = kTitleShowMs);
    ~frmTITLE() override;

    // Starts the timer and initialises the program under the hourglass. False when the
    // program cannot run (the temporary folder could not be made); the user has been told.
    bool Form_Load();

    QLabel* imgTitle;
    QTimer* tmrShow;

protected:
    // The window has no close box; a close request while the program starts is refused. A
    // close that is accepted gives the cursor back.
    void closeEvent(QCloseEvent* event) override;

private:
    void tmrShow_Timer();
    // Undoes the hourglass of the load once, whichever way the window goes.
    void RestoreCursor();

    // True while the load's hourglass is set and not yet undone.
    bool m_cursorSet = false;

    // Why the settings file was not read, told once the main window is up; empty when it was.
    QString m_settingsUnread;
};

// The title window while it exists, else null.
frmTITLE* TitleWindow();
