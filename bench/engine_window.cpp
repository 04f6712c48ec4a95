/*
 * Drives the real main window for benchmarks. OpenMainWindow resets the model state, keeping only
 * the program folder, runs start-up, then loads, sizes, shows and lays out the window.
 * LoadLargeCase writes the large case to the temporary folder, reads it back as the current case,
 * sets a 60 s interval and mesh 50, shows step 1 and returns the run settings. The exported hooks
 * forward the engine's pump to the program's when g_pump is set, and its messages to stderr.
 */
#include "engine_window.h"

#include "bench_cases.h"

#include "EngineLibrary.h"
#include "FreshFolder.h"
#include "ProgramMain.h"
#include "modSPACE.h"
#include "modSTART.h"

#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace benchwindow {

bool g_pump = true;

std::unique_ptr<frmSPACE> OpenMainWindow()
{
    ModelState& m = Model();
    const QString folder = m.AppFolder;
    // Only AppFolder, set by main, survives, so each window starts as the program does.
    m = ModelState{};
    m.AppFolder = folder;
    if (!InitializeApplication(m))
        return nullptr;
    auto form = std::make_unique<frmSPACE>();
    form->Form_Load();
    form->resize(1100, 760);
    form->show();
    // Pending show and resize events are handled first, so the layout reads the window's real
    // inner size.
    QApplication::processEvents();
    LayoutMainWindow();
    return form;
}

std::optional<RunSettings> LoadLargeCase(frmSPACE& form)
{
    ModelState& m = Model();
    const QString path = QDir(m.TempFolder).filePath(QStringLiteral("large.txt"));
    fixture::writeModelFile(path.toStdString(), benchcases::largeCase());
    qint16 dataType = 0;
    if (!ReadModelFile(m, path, dataType, true).ok)
        return std::nullopt;
    m.CalcOptions.IntervalIndex = 5;  // 60 s
    m.CalcOptions.MeshIndex = 3;      // 50 divisions
    // The case's step is set before the window shows it, so both agree on step 1.
    m.CaseStep[std::size_t(m.CurrentCase)] = 1;
    qint16 step = 1;
    form.ShowWizardStep(step, form.CaseShown);
    QString message;
    return RunSettingsOf(m, message);
}

}  // namespace benchwindow

extern "C" {

// The engine's hooks, found by name in this executable as in the program.
Q_DECL_EXPORT void permsimEnginePump(void)
{
    if (benchwindow::g_pump)
        EngineLibrary::PumpEvents();
}

Q_DECL_EXPORT void permsimEngineMessage(const char* text, const char*)
{
    std::fprintf(stderr, "engine: %s\n", text ? text : "");
}

}  // extern "C"

int main(int argc, char** argv)
{
    // A non-negative result is returned at once as the exit code; only a negative one runs the
    // benchmarks in this process.
    const int launched = testsupport::RunInFreshFolder(argv);
    if (launched >= 0)
        return launched;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program starts.
    SetUpMemoryAllocator();
    QApplication app(argc, argv);
    Model().AppFolder = AddTrailingBackslash(QDir(QCoreApplication::applicationDirPath()).absolutePath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // TearDown runs after the benchmarks, while the application still exists.
    benchwindow::TearDown();
    return 0;
}
