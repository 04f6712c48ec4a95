// Drawing time of the previews on a screen picture: the amount preview with three series of
// 32,768 points each (the longest time course a case holds), and the skin profile preview of a
// long run with the finest mesh.
#include "paintercanvas.h"
#include "preview.h"
#include "skinprofile.h"

#include "captions.h"
#include "defaults.h"
#include "graphvalues.h"
#include "modelstate.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kLastIndex = 32767;
const QSize kPicture(760, 480);

// A simulation case with drugs A, B and C over 32,768 output times.
ModelState LongCase()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    LoadDisplayResources(s);
    s.ModelChoice.Metabolism = 1;
    s.MetabolismParams.HasDrugC = 1;
    s.LastTimeIndex = kLastIndex;
    for (std::vector<double>* v : {&s.TimePoints, &s.AmountA, &s.AmountB, &s.AmountC})
        v->resize(kLastIndex + 1);
    for (int j = 0; j <= kLastIndex; ++j) {
        const double t = j / 60.0;  // one-minute output interval
        s.TimePoints[std::size_t(j)] = t;
        s.AmountA[std::size_t(j)] = 100 * (1 - std::exp(-t / 100)) + std::sin(t);
        s.AmountB[std::size_t(j)] = 0.5 * s.AmountA[std::size_t(j)];
        s.AmountC[std::size_t(j)] = 0.2 * s.AmountA[std::size_t(j)];
    }
    s.ResultMaxima.Time = s.TimePoints.back();
    s.ResultMaxima.AmountA = 101;
    s.ResultMaxima.AmountB = 51;
    s.ResultMaxima.AmountC = 21;
    WorkOutGraphValues(s);
    return s;
}

void BM_AmountPreview(benchmark::State& state)
{
    ModelState s = LongCase();
    QImage image = MakePictureImage(kPicture);
    for (auto _ : state) {
        PainterCanvas canvas(image);
        benchmark::DoNotOptimize(DrawAmountPreview(canvas, s));
    }
    state.counters["points"] = benchmark::Counter(3.0 * (kLastIndex + 1));
}
BENCHMARK(BM_AmountPreview)->Unit(benchmark::kMillisecond);

// The skin profile of three layers, `times` output times and a 50-division mesh.
void BM_SkinProfilePreview(benchmark::State& state)
{
    const int times = int(state.range(0));
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    LoadDisplayResources(s);
    s.ModelChoice.ModelType = 2;
    s.MeshCount = 50;
    s.LastTimeIndex = qint16(times);
    for (Array2D<double>* p : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA}) {
        p->Resize(53, std::size_t(times) + 1);
        for (std::size_t i = 0; i <= 50; ++i)
            for (std::size_t j = 0; j <= std::size_t(times); ++j)
                (*p)(i, j) = std::exp(-double(i) / 10) * (1 + std::sin(double(j) / 100));
    }
    s.ResultMaxima.FormulationConcA = s.ResultMaxima.SkinConcA = s.ResultMaxima.ViableConcA = 2;
    WorkOutGraphValues(s);
    QImage image = MakePictureImage(kPicture);
    for (auto _ : state) {
        PainterCanvas canvas(image);
        DrawSkinProfilePreview(canvas, s);
    }
}
BENCHMARK(BM_SkinProfilePreview)->Arg(48)->Arg(2880)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
