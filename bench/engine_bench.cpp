// Throughput of the simulation run: state-value updates per second (four stages × state
// values × sub-steps over wall time), the share of the run spent in the callbacks and the
// message pump, the cost of a long results block, and the automatic steady-state regression.
#include "bench_cases.h"

#include "hooks.h"
#include "regression.h"
#include "simulation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a host does on each call: the progress window keeps the value, and the pump looks at
// the clock to dispatch pending messages only every 20 ms, either on every call or on every
// 32nd call.
int g_percent = 0;
long g_pumpCalls = 0;
long g_clockEvery = 1;
Clock::time_point g_nextDispatch;

int32_t hostProgress(int32_t percent)
{
    g_percent = percent;
    return 0;
}

int32_t hostTimeStep(double) { return 0; }

void hostPump()
{
    if (++g_pumpCalls % g_clockEvery != 0)
        return;
    const Clock::time_point now = Clock::now();
    if (now >= g_nextDispatch)
        g_nextDispatch = now + std::chrono::milliseconds(20);
}

fixture::ModelCase defaultCase() { return fixture::ModelCase{}; }

// One-layer membrane at constant surface concentration, mesh 50, 48 h: the results block is
// what grows when the output interval shrinks.
fixture::ModelCase membraneCase(double outputInterval)
{
    fixture::ModelCase c;
    c.skinLayers = 1;
    c.meshCount = 50;
    c.outputInterval = outputInterval;
    return c;
}

// The default two layers on the finest mesh the options offer, 48 h: the fast viable skin
// halves the step twice before the run. With `langmuir`, saturable binding in both layers,
// whose bound tightens as the skin fills, so the run watches it after every sub-step.
fixture::ModelCase twoLayerFineCase(bool langmuir)
{
    fixture::ModelCase c;
    c.meshCount = 50;
    if (langmuir) {
        c.binding = 1;
        c.bindingConst[0] = {4, 1e-3, 4, 1e-3, 0, 0, 0, 0};
    }
    return c;
}

// host 0: the engine's own empty callbacks and no pump; 1: host callbacks, pump reading the
// clock on every call; 2: the same pump reading it on every 32nd call.
void runCase(benchmark::State& state, const fixture::ModelCase& c, int host)
{
    const bool withHost = host != 0;
    g_clockEvery = host == 2 ? 32 : 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pmsd_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = fixture::modelFileText(c);
    pmsd::installHooks(withHost ? pmsd::Hooks{nullptr, hostPump} : pmsd::Hooks{});
    pmsd::RunStatistics stats;
    std::int64_t updates = 0;
    std::int64_t subSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture::writeModelFile(folder / "pmsdtemp.txt", c);
        state.ResumeTiming();
        const pmsd::RunOutcome outcome = withHost ? pmsd::runSimulation(folder, hostProgress, hostTimeStep, &stats)
                                                  : pmsd::runSimulation(folder, nullptr, nullptr, &stats);
        if (outcome != pmsd::RunOutcome::Finished) {
            state.SkipWithError("run did not finish");
            break;
        }
        updates += stats.stateValueUpdates;
        subSteps += stats.subSteps;
    }
    pmsd::installHooks({});
    std::filesystem::remove_all(folder);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kIsRate);
    state.counters["substeps"] = benchmark::Counter(static_cast<double>(subSteps), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = stats.restarts;
}

void BM_DefaultCase(benchmark::State& state) { runCase(state, defaultCase(), static_cast<int>(state.range(0))); }

void BM_LargeCase(benchmark::State& state)
{
    runCase(state, benchcases::largeCase(), static_cast<int>(state.range(0)));
}

// The argument is 0 without binding, 1 with Langmuir binding.
void BM_TwoLayerFineMesh(benchmark::State& state) { runCase(state, twoLayerFineCase(state.range(0) != 0), 0); }

// The argument is the output interval in seconds: 3600 (49 output times) or 60 (2881).
void BM_ResultsBlock(benchmark::State& state) { runCase(state, membraneCase(static_cast<double>(state.range(0))), 0); }

// Cumulative amount through a membrane (flux 3.6 mcg/cm2/h, lag 1 h) every 0.5 h, with a
// scatter of ±0.2 %: the data of an in vitro permeation study.
std::vector<double> membraneData(const std::vector<double>& t)
{
    constexpr double kPi = 3.14159265358979323846;
    std::vector<double> q;
    for (std::size_t i = 0; i < t.size(); ++i) {
        double series = 0;
        for (int n = 1; n <= 400 && t[i] > 0; ++n)
            series += (n % 2 ? -1.0 : 1.0) / (double(n) * n) * std::exp(-n * n * kPi * kPi * t[i] / 6.0);
        const double amount = t[i] > 0 ? 3.6 * (t[i] - 1.0) - 12 * 3.6 / (kPi * kPi) * series : 0.0;
        q.push_back(amount * (1 + 0.002 * static_cast<double>(static_cast<int>(i * 7919 % 13) - 6) / 6.0));
    }
    return q;
}

// The argument is the number of data points.
void BM_AutomaticRegression(benchmark::State& state)
{
    std::vector<double> t;
    for (int i = 0; i < state.range(0); ++i)
        t.push_back(0.5 * i);
    const std::vector<double> q = membraneData(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(pmsd::computeSteadyStateRegression(true, 5, 0.002, t, q));
}

}  // namespace

BENCHMARK(BM_ResultsBlock)->Arg(3600)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticRegression)->Arg(101)->Arg(201)->Unit(benchmark::kMillisecond);

// The argument is the host of runCase; the difference between a host and host 0 is the
// share of the run spent in the host's callbacks and pump.
BENCHMARK(BM_DefaultCase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoLayerFineMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeCase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
