// Redrawing a graph window of the cumulative amount (graph kind 0) with three simulation cases of
// 32,768 output times each (the longest time course a case holds), drugs A, B and C shown, a
// 10-division mesh. The cases lie in their files in a temporary folder, as the program keeps
// them; each redraw looks at them all again, as the window does.
#include "frmGRAPH.h"
#include "graphcases.h"
#include "graphstate.h"
#include "paintercanvas.h"
#include "recordingcanvas.h"
#include "seriesprep.h"
#include "xygraph.h"

#include "captions.h"
#include "defaults.h"
#include "graphsettings.h"
#include "modelfile.h"
#include "modelstate.h"
#include "paths.h"
#include "settingsfile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kLastIndex = 32767;
constexpr int kCases = 3;
constexpr int kMesh = 10;

// Case `serial` of a run with drugs A, B and C over 32,768 one-minute output times.
void FillLongCase(ModelState& s, int serial)
{
    s.CurrentCase = qint16(serial);
    s.ModelChoice.Formulation = 1;
    s.ModelChoice.ModelType = 2;
    s.ModelChoice.Metabolism = 1;
    s.MetabolismParams.HasDrugC = 1;
    s.MeshCount = kMesh;
    s.OutputInterval = 60;
    s.LastTimeIndex = kLastIndex;
    const std::size_t times = kLastIndex + 1;
    for (std::vector<double>* v :
         {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC, &s.BloodConcA, &s.BloodConcB, &s.BloodConcC,
          &s.EffectSiteConc, &s.EffectValues, &s.CumAucA, &s.CumAucB, &s.CumAucC})
        v->assign(times, 0.0);
    const double scale = 100.0 * serial;
    for (std::size_t j = 0; j < times; ++j) {
        const double t = double(j) / 60;
        s.TimePoints[j] = t;
        s.AmountA[j] = scale * (1 - std::exp(-t / 100)) + std::sin(t);
        s.AmountB[j] = 0.5 * s.AmountA[j];
        s.AmountC[j] = 0.2 * s.AmountA[j];
    }
    for (Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA, &s.SkinProfileB,
                               &s.ViableProfileB, &s.SkinProfileC, &s.ViableProfileC}) {
        p->Resize(kMesh + 3, times);
        for (std::size_t i = 0; i <= kMesh; ++i)
            for (std::size_t j = 0; j < times; ++j)
                (*p)(i, j) = std::exp(-double(i) / 5) * (1 + double(j) / times);
    }
    s.ResultMaxima.Time = s.TimePoints.back();
    s.ResultMaxima.AmountA = scale + 1;
    s.ResultMaxima.AmountB = 0.5 * (scale + 1);
    s.ResultMaxima.AmountC = 0.2 * (scale + 1);
}

// Three long cases in their files, the last one shown, as the graph button leaves them.
struct LongCases {
    QTemporaryDir folder;
    LongCases()
    {
        ModelState& m = Model();
        SetModelDefaults(m, PrinterPage{});
        LoadDisplayResources(m);
        ApplyCalcOptions(m);
        m.TempFolder = folder.path();
        m.TempModelFile = folder.path() + QStringLiteral("/pmsdtemp.txt");
        m.CaseCount = kCases;
        m.CaseNames.assign(kCases + 1, QString());
        for (int serial = 1; serial <= kCases; ++serial) {
            ModelState s = m;
            FillLongCase(s, serial);
            for (int step = 0; step <= 2; ++step)
                PrepareGraphSeries(s, GraphRun(), step);
            const TabFilePaths paths = MakeTabFilePaths(s, CaseName(serial));
            WriteModelFile(s, paths.ModelPath, true);
            WriteGraphSettingsFile(paths.GraphPath, s);
            m.CaseNames[std::size_t(serial)] = CaseName(serial);
            if (serial == kCases)
                m = s;
        }
        CollectCaseMaxima(m, GraphRun());
        PrepareGraphSeries(m, GraphRun(), 1);
        m.CaseCount = kCases;
        m.CurrentGraph = 0;
    }
};

LongCases& Cases()
{
    static LongCases cases;
    return cases;
}

// Drawing the plot of the three cases already read: recorded, then painted on the box's picture.
void BM_DrawXYGraph(benchmark::State& state)
{
    Cases();
    const GraphCases cases = ReadGraphCases(Model(), GraphRun());
    const ModelState& m = Model();
    const QSizeF plot(m.GraphLayout[0].GraphWidth / 15, m.GraphLayout[0].GraphHeight / 15);
    QImage image = MakePictureImage(plot.toSize());
    for (auto _ : state) {
        RecordingCanvas recording(plot);
        DrawXYGraph(recording, m, 0, cases, false);
        PainterCanvas canvas(image);
        recording.Replay(canvas);
    }
    state.counters["points"] = benchmark::Counter(3.0 * 3 * (kLastIndex + 1));
}
BENCHMARK(BM_DrawXYGraph)->Unit(benchmark::kMillisecond);

// The redraw of an open window (after a format dialog): the cases' files are looked at again,
// the plot, title, legend and note drawn and shown. The files have not changed since the
// window read them.
void BM_GraphWindowRedraw(benchmark::State& state)
{
    Cases();
    frmGRAPH window(0);
    window.RedrawBoxes();
    for (auto _ : state)
        window.RedrawBoxes();
}
BENCHMARK(BM_GraphWindowRedraw)->Unit(benchmark::kMillisecond);

// The same redraw when every case file has changed since the last drawing, so all three are
// read and parsed again (51 MB each with their depth profiles).
void BM_GraphWindowRedrawChangedFiles(benchmark::State& state)
{
    Cases();
    frmGRAPH window(0);
    QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    for (auto _ : state) {
        state.PauseTiming();
        stamp = stamp.addSecs(1);
        for (int serial = 1; serial <= kCases; ++serial) {
            QFile file(MakeTabFilePaths(Model(), CaseName(serial)).ModelPath);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(stamp, QFileDevice::FileModificationTime);
        }
        state.ResumeTiming();
        window.RedrawBoxes();
    }
}
BENCHMARK(BM_GraphWindowRedrawChangedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
