/*
 * Shows a frameless title window with a drawn picture and version, prepares the application under
 * a wait cursor, and after a timed interval opens the main window and closes itself. The caller
 * constructs it, then calls Form_Load, which starts the timer and returns false when the temporary
 * folder cannot be made; tmrShow_Timer then builds and loads frmSPACE, reports any failure or
 * unread settings, and deletes the title window. A file-scope pointer makes the window reachable
 * through TitleWindow while it exists, and closing is refused while the timer runs.
 */
#include "frmTITLE.h"

#include "ControlUtils.h"
#include "ProgramInfo.h"
#include "ProgramMain.h"
#include "StartPictures.h"
#include "fileatpath.h"
#include "frmSPACE.h"
#include "modSTART.h"
#include "modelstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
// Set by the constructor and cleared by the destructor only when it still points at that window.
frmTITLE* g_titleWindow = nullptr;
}

frmTITLE* TitleWindow() { return g_titleWindow; }

frmTITLE::frmTITLE(int showMs) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTITLE"));
    setWindowTitle(QStringLiteral("PERM-SIM"));
    // The fixed size is given in twips and converted to pixels.
    const QSize size(TwipsToPixels(7200), TwipsToPixels(4500));
    setFixedSize(size);

    imgTitle = new QLabel(this);
    imgTitle->setObjectName(QStringLiteral("imgTitle"));
    imgTitle->setGeometry(rect());
    imgTitle->setPixmap(DrawTitlePicture(size, QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor)));

    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    // showMs is how long the title stays up before tmrShow_Timer opens the main window.
    tmrShow->setInterval(showMs);
    connect(tmrShow, &QTimer::timeout, this, &frmTITLE::tmrShow_Timer);

    g_titleWindow = this;
}

frmTITLE::~frmTITLE()
{
    // The override cursor is popped here too, so deleting the window without a close still
    // restores it.
    RestoreCursor();
    if (g_titleWindow == this)
        g_titleWindow = nullptr;
}

bool frmTITLE::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The timer starts before initialization, so the interval includes the time
    // InitializeApplication takes.
    tmrShow->start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_cursorSet pairs this one override with exactly one restore, since Qt stacks override
    // cursors.
    m_cursorSet = true;
    QString why;
    if (InitializeApplication(Model(), &m_settingsUnread, &why))
        return true;
    // Stopping the timer keeps the main window from opening after the failure and lets a later
    // close be accepted.
    tmrShow->stop();
    RestoreCursor();
    QMessageBox failure(QMessageBox::Critical, QStringLiteral("PERM-SIM"),
                        QStringLiteral("The temporary folder cannot be created:\n%1\n\n%2\n\n"
                                       "PERM-SIM needs it for every calculation and ends now.")
                            .arg(QDir::toNativeSeparators(Model().AppFolder + QStringLiteral("ps6tmp")), why),
                        QMessageBox::Ok);
    failure.setObjectName(QStringLiteral("msgNoTempFolder"));
    failure.exec();
    return false;
}

void frmTITLE::closeEvent(QCloseEvent* event)
{
    // Closing is refused until the timer has fired, so the title cannot be dismissed before the
    // main window is made.
    if (tmrShow->isActive()) {
        event->ignore();
        return;
    }
    RestoreCursor();
    QWidget::closeEvent(event);
}

void frmTITLE::RestoreCursor()
{
    // The flag makes repeated calls from the failure paths, closeEvent, the timer and the
    // destructor pop the cursor only once.
    if (!m_cursorSet)
        return;
    m_cursorSet = false;
    QApplication::restoreOverrideCursor();
}

void frmTITLE::tmrShow_Timer()
{
    // The timer is stopped first so that the close at the end of this method is accepted.
    tmrShow->stop();
    hide();
    auto* mainWindow = new frmSPACE;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    // The QPointer becomes null if the window is deleted on close, which is checked after the
    // message.
    const QPointer<frmSPACE> window = mainWindow;
    CaseUnsaved unsaved;
    if (!mainWindow->Form_Load(&unsaved)) {
        // Without the working files of its first case nothing can be done: the one message, and
        // the end, as without the temporary folder itself.
        NoteStartCannotRun();
        RestoreCursor();
        QMessageBox failure(
            QMessageBox::Critical, QStringLiteral("PERM-SIM"),
            QStringLiteral("The first case cannot be saved in the temporary folder:\n%1\n\n%2. %3\n\n"
                           "PERM-SIM cannot run without the files of its cases and ends now.")
                .arg(QDir::toNativeSeparators(Model().TempFolder), unsaved.Reason, ProgramFolderAdvice(unsaved.Error)),
            QMessageBox::Ok);
        failure.setObjectName(QStringLiteral("msgNoFirstCase"));
        failure.exec();
        // A quit signal may have ended the program while the message was up.
        if (window)
            window->ExitWithoutQuestion();
        close();
        // Deletion is deferred because this method runs inside the window's own timer slot.
        deleteLater();
        return;
    }
    mainWindow->show();
    NoteStartOver();
    RestoreCursor();
    // Filled by InitializeApplication in Form_Load; the warning waits until the main window is
    // visible.
    if (!m_settingsUnread.isEmpty()) {
        QMessageBox told(QMessageBox::Warning, QStringLiteral("PERM-SIM"), m_settingsUnread, QMessageBox::Ok);
        told.setObjectName(QStringLiteral("msgSettingsUnread"));
        told.exec();
    }
    close();
    deleteLater();
}
