// The large case of the engine benchmark run as Calculation Start runs it (store the pages,
// write the working file, the engine with the progress window and the program's pump, read
// the results back, copy the case file, the result grids, previews, graph series and graph
// settings), against the engine alone on the same working file with callbacks that do
// nothing and no pump. The difference is what the program adds around the engine.
//
// Runs offscreen from a program folder of its own, beside a link to the engine library.
#include "engine_window.h"

#include "EngineLibrary.h"
#include "frmSPACE.h"
#include "frmSPACE_run.h"
#include "runsteps.h"

#include "modelstate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int32_t NoProgress(int32_t) { return 0; }
int32_t NoTimeStep(double) { return 0; }

// The main window with the large case standing on its result step.
struct Window {
    Window()
    {
        form = benchwindow::OpenMainWindow();
        if (form == nullptr)
            return;
        settings = benchwindow::LoadLargeCase(*form);
        form->cmdNext_Click();
        ready = settings.has_value() && Model().CaseStep[std::size_t(Model().CurrentCase)] == 2;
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
    benchwindow::g_pump = false;
    for (auto _ : state) {
        state.PauseTiming();
        RunInput input;
        const bool written = WriteRunInput(m, *w.settings, input).ok;
        state.ResumeTiming();
        int32_t result = -1;
        QString message;
        if (!written || !EngineLibrary::Calc(NoProgress, NoTimeStep, result, message) || result != 0) {
            state.SkipWithError("the engine did not finish");
            break;
        }
    }
    benchwindow::g_pump = true;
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

void benchwindow::TearDown() { TheWindow().form.reset(); }
