#include "frmSPACE.h"

#include "ControlUtils.h"
#include "DataPages.h"
#include "FrameHooks.h"
#include "GraphButtons.h"
#include "RunState.h"
#include "Twips.h"
#include "aidwindows.h"
#include "frmSPACE_pages.h"
#include "frmSPACE_run.h"
#include "pageaids.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

namespace {
// The smallest window: 12000 by 8400 twips.
constexpr int kMinimumWidth = 12000;
constexpr int kMinimumHeight = 8400;
}

frmSPACE::frmSPACE(QWidget* parent) : MainForm(parent)
{
    setObjectName("frmSPACE");
    setWindowTitle("PERM-SIM");
    InstallFrameHooks();
    KeepAltKeysOutOfBoxes(this);
    LeaveBoxBeforeKeyCommands(this);
    // The window's captions are sized for an 8-point face, like the designed form.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
    setMinimumSize(TwipsToPixels(kMinimumWidth), TwipsToPixels(kMinimumHeight));

    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &frmSPACE::Form_Resize);

    DesignWindow();
    ConnectParameterPages(this);
    ConnectSimulationRun(this);
    ConnectPageAidButtons(*this);
    ConnectGraphButtons(*this);
}

frmSPACE::~frmSPACE() = default;

void frmSPACE::InstallFrameHooks()
{
    // The hooks outlive the window; a call that comes after it is gone does nothing.
    FrameHooks& hooks = Hooks();
    const QPointer<frmSPACE> form(this);
    hooks.FileSave = [form] {
        if (form)
            form->SaveAsCommand();
    };
    hooks.FileInit = [form] {
        if (form)
            form->ResetCommand();
    };
    hooks.ToolsDelete = [form] {
        if (form)
            form->DeleteCaseCommand();
    };
    hooks.RestoreParameterStepButtons = [form] {
        if (form)
            form->RestoreParameterStepButtons();
    };
    // A case is saved or shown only by the window: without it, nothing was done.
    hooks.SaveCurrentCase = [form](QString& message) {
        if (form.isNull()) {
            message = QStringLiteral("The main window has been closed.");
            return false;
        }
        return form->SaveCurrentCase(message);
    };
    hooks.ShowOpenedCase = [form](const QString& path, ModelState& opened, FileBytes bytes, QString& message) {
        if (form.isNull()) {
            message = QStringLiteral("\"%1\" was read, but the main window that would show it has been closed.")
                          .arg(QFileInfo(path).fileName());
            return false;
        }
        return form->ShowOpenedCase(path, opened, std::move(bytes), message);
    };
    hooks.WriteAidValues = &WriteAidValues;
    hooks.WriteObservedPrintCopies = &WriteObservedPrintCopies;
}

void frmSPACE::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ScheduleLayout();
}

void frmSPACE::ScheduleLayout()
{
    // A drag sends a burst of resize events; the layout redraws the previews and refreshes
    // the data pages, so it runs once when the burst is over.
    m_layoutTimer->start();
}

void frmSPACE::closeEvent(QCloseEvent* event)
{
    // A run in progress is stopped first; the window closes once the run has ended.
    if (StopRunBeforeClosing()) {
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        m_closing = true;
        const bool leave = ConfirmLeaving();
        m_closing = false;
        if (!leave) {
            event->ignore();
            return;
        }
        Form_Unload();
    }
    event->accept();
}
