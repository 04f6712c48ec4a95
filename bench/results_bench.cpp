// Filling and showing the result grids of the main window for the longest run: 32,768 output
// times (the largest LastTimeIndex) with drugs A, B and C, and a 50-division mesh (53 depth
// nodes per layer). Each iteration rebuilds the grid as the result step does and paints it.
#include "FrameWidgets.h"
#include "defaults.h"
#include "frmSPACE.h"
#include "gui_bench_main.h"
#include "modRES.h"
#include "modSPACE.h"
#include "modelstate.h"
#include "resulttables.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kLastTime = 32767;
constexpr int kMesh = 50;

void FillLongestRun(ModelState& m)
{
    SetModelDefaults(m, PrinterPage{});
    m.ModelChoice.Formulation = 1;
    m.ModelChoice.ModelType = 2;  // matrix and 2-layer skin: the most lines for drug A
    m.ModelChoice.Metabolism = 1;
    m.MetabolismParams.HasDrugC = 1;
    m.ModelChoice.Pharmacodynamics = 1;
    m.PdParams.PkPdModel = 1;
    m.MeshCount = kMesh;
    m.LastTimeIndex = kLastTime;
    const std::size_t times = kLastTime + 1;
    std::vector<double>* series[] = {&m.TimePoints, &m.AmountA,    &m.AmountB,        &m.AmountC,     &m.BloodConcA,
                                     &m.BloodConcB, &m.BloodConcC, &m.EffectSiteConc, &m.EffectValues};
    for (std::size_t k = 0; k < std::size(series); ++k) {
        series[k]->resize(times);
        for (std::size_t j = 0; j < times; ++j)
            (*series[k])[j] = (k + 1) * std::sqrt(double(j)) / 60;
    }
    Array2D<double>* profiles[] = {&m.FormulationProfileA, &m.SkinProfileA, &m.ViableProfileA};
    for (Array2D<double>* p : profiles) {
        p->Resize(kMesh + 3, times);
        for (int i = 0; i < kMesh + 3; ++i)
            for (std::size_t j = 0; j < times; ++j)
                (*p)(i, j) = 1000.0 / (1 + i) + j;
    }
}

struct Window {
    Window()
    {
        FillLongestRun(Model());
        form = std::make_unique<frmSPACE>();
        InitPanesAndParameterPages();
        InitResultAndDataPages();
        form->resize(1100, 760);
        form->show();
        QApplication::processEvents();
        LayoutMainWindow();
        FillLongestRun(Model());  // the set-up resets the display units
    }
    void ShowPage(int tab)
    {
        form->Control<TabControl>(QStringLiteral("sstD(0)"))->setCurrentIndex(tab);
        const QList<QWidget*> pages = form->ControlArray<QWidget>(QStringLiteral("picD0"));
        for (int k = 0; k < pages.size(); ++k)
            pages[k]->setVisible(k == tab);
        form->Control(QStringLiteral("picM(2)"))->show();
    }
    std::unique_ptr<frmSPACE> form;
};

// The window of all the benchmarks, made by the first that asks and closed before the
// application ends.
Window& TheWindow()
{
    static Window* window = [] {
        auto* made = new Window;
        ReleaseAtBenchEnd([made] { delete made; });
        return made;
    }();
    return *window;
}

void BM_TimeCourseGrid(benchmark::State& state)
{
    Window& w = TheWindow();
    w.ShowPage(1);
    QWidget* grid = w.form->Control(QStringLiteral("msg1S"));
    for (auto _ : state) {
        ShowTimeCourseTable();
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["rows"] = ResultTables().TimeCourse.GridRows();
}
BENCHMARK(BM_TimeCourseGrid)->Unit(benchmark::kMillisecond);

void BM_DistributionGrid(benchmark::State& state)
{
    Window& w = TheWindow();
    w.ShowPage(4);
    Model().DistributionTransposed = qint16(state.range(0));
    QWidget* grid = w.form->Control(QStringLiteral("msg4S"));
    for (auto _ : state) {
        ShowDistributionTable(0);
        benchmark::DoNotOptimize(grid->grab());
    }
    state.counters["cells"] = double(ResultTables().Distribution.GridRows()) * ResultTables().Distribution.GridCols();
    Model().DistributionTransposed = 0;
}
BENCHMARK(BM_DistributionGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The print copies, made as the print job prints the case.
void BM_SimulationPrintCopies(benchmark::State& state)
{
    TheWindow();
    for (auto _ : state)
        WriteSimulationPrintCopies(Model(), 0);
}
BENCHMARK(BM_SimulationPrintCopies)->Unit(benchmark::kMillisecond);

}  // namespace
