// The main of the benchmarks that need widgets: an application (offscreen unless the caller
// chose a platform) that lives while Google Benchmark runs, and longer than what the
// benchmarks keep for all their runs.
#include "gui_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<std::function<void()>>& Releases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

}  // namespace

void ReleaseAtBenchEnd(std::function<void()> release) { Releases().push_back(std::move(release)); }

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<std::function<void()>>& releases = Releases();
    for (auto release = releases.rbegin(); release != releases.rend(); ++release)
        (*release)();
    releases.clear();
    return 0;
}
