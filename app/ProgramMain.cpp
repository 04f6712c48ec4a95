#include "ProgramMain.h"

#include "InstanceLock.h"
#include "frmSPACE.h"
#include "modSTART.h"
#include "modelstate.h"
#include "paths.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {

// Held from the start until the program ends.
InstanceLock& ProgramLock()
{
    static InstanceLock lock;
    return lock;
}

// Set by EndProgram, cleared by the start.
bool g_programEnded = false;

}  // namespace

StartResult Main(const StartOptions& options)
{
    g_programEnded = false;
    const QString folder = options.AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.AppFolder;
    if (ProgramLock().Acquire(folder) == InstanceLock::Result::HeldElsewhere)
        return StartResult::AlreadyRunning;

    ModelState& state = Model();
    state.UiCountry = GetSystemCountryName();
    state.DecimalComma = DecimalCommaFor(GetDecimalSeparator(), state.DecimalComma);
    state.AppFolder = AddTrailingBackslash(QDir(folder).absolutePath());

    auto* title = new frmTITLE(options.TitleShowMs);
    if (!title->Form_Load()) {
        delete title;
        ProgramLock().Release();
        return StartResult::CannotRun;
    }
    title->show();
    return StartResult::Started;
}

void QuitFromSignal()
{
    if (frmSPACE* window = MainWindow()) {
        window->ExitWithoutQuestion();
        return;
    }
    // The title window waits for its timer; the main window never opens.
    if (frmTITLE* title = TitleWindow()) {
        title->tmrShow->stop();
        title->deleteLater();
    }
    CleanUpOnExit(Model());
    EndProgram();
}

bool ProgramHasEnded() { return g_programEnded; }

void EndProgram()
{
    g_programEnded = true;
    ProgramLock().Release();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
