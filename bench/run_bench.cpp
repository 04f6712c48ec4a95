// The large case of the engine benchmark run as Calculation Start runs it (store the pages,
// write the working file, the engine with the progress window and the program's pump, read
// the results back, copy the case file, the result grids, previews, graph series and graph
// settings), against the engine alone on the same working file with callbacks that do
// nothing and no pump. The difference is what the program adds around the engine.
//
// Runs offscreen from a program folder of its own, beside a link to the engine library.
#include "bench_cases.h"

#include "EngineLibrary.h"
#include "FreshFolder.h"
#include "frmSPACE.h"
#include "frmSPACE_run.h"
#include "modSPACE.h"
#include "modSTART.h"
#include "runsteps.h"

#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Whether the engine's calls of the pump reach the program's pump.
bool g_pump = true;

int32_t NoProgress(int32_t) { return 0; }
int32_t NoTimeStep(double) { return 0; }

// The main window with the large case standing on its result step.
struct Window {
    Window()
    {
        ModelState& m = Model();
        const QString folder = m.AppFolder;
        m = ModelState{};
        m.AppFolder = folder;
        if (!InitializeApplication(m))
            return;
        form = std::make_unique<frmSPACE>();
        form->Form_Load();
        form->resize(1100, 760);
        form->show();
        QApplication::processEvents();
        LayoutMainWindow();

        const fixture::ModelCase large = benchcases::largeCase();
        const QString path = QDir(m.TempFolder).filePath(QStringLiteral("large.txt"));
        fixture::writeModelFile(path.toStdString(), large);
        qint16 dataType = 0;
        if (!ReadModelFile(m, path, dataType, true).ok)
            return;
        m.CalcOptions.IntervalIndex = 5;  // 60 s
        m.CalcOptions.MeshIndex = 3;      // 50 divisions
        m.CaseStep[std::size_t(m.CurrentCase)] = 1;
        qint16 step = 1;
        form->ShowWizardStep(step, form->CaseShown);
        form->cmdNext_Click();
        QString message;
        settings = RunSettingsOf(m, message);
        ready = settings.has_value() && m.CaseStep[std::size_t(m.CurrentCase)] == 2;
    }
    std::unique_ptr<frmSPACE> form;
    std::optional<RunSettings> settings;
    bool ready = false;
};

Window& TheWindow()
{
    static Window window;
    return window;
}

void BM_EngineAlone(benchmark::State& state)
{
    Window& w = TheWindow();
    if (!w.ready) {
        state.SkipWithError("the large case could not be set up");
        return;
    }
    ModelState& m = Model();
    g_pump = false;
    for (auto _ : state) {
        state.PauseTiming();
        qint64 bytes = 0;
        const bool written = WriteRunInput(m, *w.settings, bytes).ok;
        state.ResumeTiming();
        int32_t result = -1;
        QString message;
        if (!written || !EngineLibrary::Calc(NoProgress, NoTimeStep, result, message) || result != 0) {
            state.SkipWithError("the engine did not finish");
            break;
        }
    }
    g_pump = true;
}

void BM_WindowPath(benchmark::State& state)
{
    Window& w = TheWindow();
    if (!w.ready) {
        state.SkipWithError("the large case could not be set up");
        return;
    }
    // A failed run would wait for its message to be answered.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible())
                box->buttons().value(0)->click();
        }
    });
    answer.start(100);
    for (auto _ : state) {
        Model().LastTimeIndex = 0;
        cmdCalc_Click();
        if (Model().LastTimeIndex != w.settings->LastTimeIndex) {
            state.SkipWithError("the run did not finish");
            break;
        }
    }
}

}  // namespace

// One run takes seconds; repeat with --benchmark_repetitions for a spread.
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowPath)->Unit(benchmark::kMillisecond)->Iterations(1);

extern "C" {

// The engine's hooks, found by name in this executable as in the program.
Q_DECL_EXPORT void permsimEnginePump(void)
{
    if (g_pump)
        EngineLibrary::PumpEvents();
}

Q_DECL_EXPORT void permsimEngineMessage(const char* text, const char*)
{
    std::fprintf(stderr, "engine: %s\n", text ? text : "");
}

}  // extern "C"

int main(int argc, char** argv)
{
    const int launched = testsupport::RunInFreshFolder(argv);
    if (launched >= 0)
        return launched;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Model().AppFolder = AddTrailingBackslash(QDir(QCoreApplication::applicationDirPath()).absolutePath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheWindow().form.reset();
    return 0;
}
