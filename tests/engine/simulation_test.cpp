#include "simulation_fixture.h"

#include "simulation.h"
#include "skin.h"
#include "stopword.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using fixture::membrane;
using fixture::ModelCase;
using fixture::Results;

class SimulationTest : public fixture::SimulationRun {};

// Cumulative amount through a membrane of thickness L, diffusivity D, surface concentration
// Cs, from zero initial concentration (Crank, series solution), in units of Cs·L.
double membraneAmount(double tau)
{
    double sum = 0.0;
    for (int n = 1; n <= 200; ++n)
        sum += (n % 2 ? -1.0 : 1.0) / (n * n) * std::exp(-n * n * std::numbers::pi * std::numbers::pi * tau);
    return tau - 1.0 / 6.0 - 2.0 / (std::numbers::pi * std::numbers::pi) * sum;
}

double largestMembraneError(const Results& r, const ModelCase& c)
{
    double worst = 0.0;
    const double scale = c.surfaceConc * c.thickness1;
    for (std::size_t j = 0; j < r.timeCourse.size(); ++j) {
        const double tau = c.dsc * r.time(static_cast<int>(j)) * 3600 / (c.thickness1 * c.thickness1);
        worst = std::max(worst, std::abs(r.amountA(static_cast<int>(j)) / scale - membraneAmount(tau)));
    }
    return worst;
}

// Steady flux (mcg/cm²/s) and lag time (h) from the last two output times.
std::pair<double, double> fluxAndLag(const Results& r)
{
    const int last = static_cast<int>(r.timeCourse.size()) - 1;
    const double flux = (r.amountA(last) - r.amountA(last - 1)) / ((r.time(last) - r.time(last - 1)) * 3600);
    return {flux, r.time(last) - r.amountA(last) / (flux * 3600)};
}

TEST_F(SimulationTest, OneLayerMembraneFollowsTheSeriesSolution)
{
    double previous = 1.0;
    for (int mesh : {10, 20, 40}) {
        SCOPED_TRACE(mesh);
        const ModelCase c = membrane(mesh, 48);
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double error = largestMembraneError(r, c);
        if (mesh == 10) {
            EXPECT_LT(error, 0.002);
        }
        EXPECT_LT(error, previous);
        previous = error;
        const auto [flux, lag] = fluxAndLag(r);
        EXPECT_NEAR(flux, c.dsc * c.surfaceConc / c.thickness1, 1e-4 * flux);
    }
}

TEST_F(SimulationTest, TwoLayerLaminateSteadyFlux)
{
    ModelCase c;
    c.calcLength = 72;
    c.doses = {{0, 200, 20}};
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double expected = c.surfaceConc / (c.thickness1 / c.dsc + c.ksc * (c.dermalDepth - c.thickness1) / c.dvs);
    EXPECT_NEAR(fluxAndLag(r).first, expected, 1e-3 * expected);
}

TEST_F(SimulationTest, LinearBindingKeepsTheFluxAndMultipliesTheLag)
{
    // A linear isotherm of capacity K slows the approach by 1 + K: Langmuir with q = 0, or
    // Freundlich with exponent 1.
    struct Row {
        const char* what;
        int scheme;
        double k;
    };
    const Row rows[] = {{"unbound", 0, 0.0}, {"Langmuir", 0, 4.0}, {"Freundlich", 1, 4.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelCase c = membrane(40, 240);
        c.binding = 1;
        c.bindingScheme[0] = row.scheme;
        if (row.scheme == 0) {
            c.bindingConst[0][0] = row.k;
        } else {
            c.bindingConst[0][4] = row.k;
            c.bindingConst[0][5] = 1.0;
        }
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const auto [flux, lag] = fluxAndLag(r);
        EXPECT_NEAR(flux, c.dsc * c.surfaceConc / c.thickness1, 1e-4 * flux);
        const double lagHours = (1 + row.k) * c.thickness1 * c.thickness1 / (6 * c.dsc) / 3600;
        EXPECT_NEAR(lag, lagHours, 0.005 * lagHours);
    }
}

// Where a skin profile of drug A (the skin or stratum corneum, and the viable skin) first
// rises with depth, at any output time after the start; empty when none does.
std::string firstRise(const Results& r)
{
    for (std::size_t j = 1; j < r.profiles.size(); ++j) {
        const auto& nodes = r.profiles[j];
        for (std::size_t v = 0; v + 1 < nodes.size(); ++v)
            for (std::size_t column : {1, 2})
                if (nodes[v + 1][column] > nodes[v][column])
                    return "output " + std::to_string(j) + ", node " + std::to_string(v + 1) + ", column "
                           + std::to_string(column);
    }
    return {};
}

// Immobile reversible binding changes the approach, never the steady state: the flux through
// the skin is that of free diffusion, D·Cs/L in one layer and the two layers in series in two,
// and the profile falls from the surface. Saturable binding slows the near-surface nodes least,
// so a step that the bound interior allows may be unstable there (mesh 50 at 6 s) and must be
// shortened. The Langmuir lag (bound p·y·u/(1 + y·u) at u = C/Cs, y = q·Cs) is
// L²/(6D)·(1 + p·f(y)) with f(y) = 6/y³·(y²/2 + y − (1 + y)·ln(1 + y)): the first moment of the
// steady content over the skin, ∫x·S(c)dx/(D·Cs). The stratum corneum binds; a viable skin that
// bound as much at its lower concentrations would take days to fill through it.
TEST_F(SimulationTest, SaturableBindingKeepsTheFreeFluxOnEveryMesh)
{
    struct Binding {
        const char* what;
        int scheme;
        std::array<double, 8> constants;  // Psc, Qsc (mL/mcg), Pvs, Qvs, Ksc, nSc, Kvs, nVs
    };
    const Binding bindings[] = {
        {"Langmuir p 4, q 1e-3", 0, {4, 1e-3, 0, 0, 0, 0, 0, 0}},
        {"Langmuir p 20, q 5e-3", 0, {20, 5e-3, 0, 0, 0, 0, 0, 0}},
        {"Freundlich K 1, n 0.5", 1, {0, 0, 0, 0, 1, 0.5, 0, 0}},
        {"Freundlich K 3, n 1.5", 1, {0, 0, 0, 0, 3, 1.5, 0, 0}},
    };
    for (const Binding& b : bindings) {
        for (int layers : {1, 0}) {
            for (int mesh : {10, 20, 40, 50}) {
                SCOPED_TRACE(std::string(b.what) + (layers == 1 ? ", one layer" : ", two layers") + ", mesh "
                             + std::to_string(mesh));
                const int hours = 48;
                ModelCase c = membrane(mesh, hours);
                c.skinLayers = layers;
                c.surfaceConc = 1000;
                c.dsc = 5e-10;
                c.binding = 1;
                c.bindingScheme[0] = b.scheme;
                c.bindingConst[0] = b.constants;
                const Results r = simulate(c);
                ASSERT_TRUE(r.ok);
                const double resistance =
                    c.thickness1 / c.dsc + (layers == 1 ? 0.0 : c.ksc * (c.dermalDepth - c.thickness1) / c.dvs);
                const double free = c.surfaceConc / resistance;
                // Over the last 12 h, long after the slowest mode has gone: the six digits of
                // the amounts leave the flux within 1e-5.
                const double flux = (r.amountA(hours) - r.amountA(hours - 12)) / (12 * 3600);
                EXPECT_NEAR(flux, free, 5e-3 * free);
                EXPECT_EQ(firstRise(r), "");
                if (b.scheme != 0 || layers != 1 || mesh < 20)
                    continue;
                const double y = b.constants[1] * c.surfaceConc;
                const double f = 6 / (y * y * y) * (y * y / 2 + y - (1 + y) * std::log(1 + y));
                const double lag = c.thickness1 * c.thickness1 / (6 * c.dsc) * (1 + b.constants[0] * f) / 3600;
                EXPECT_NEAR(r.time(hours) - r.amountA(hours) / (flux * 3600), lag, 0.01 * lag);
            }
        }
    }
}

// A current that starts with the application drifts the drug inward (0.5 V on a drug of
// charge 1: Pe 18.7): its upwind terms tighten the bound where saturable binding has already
// loosened the skin's, beyond the 6 s step on the finer meshes. Binding still leaves the steady
// state alone: the flux is that of the same current through the unbound skin.
TEST_F(SimulationTest, SaturableBindingUnderACurrentKeepsTheFluxOfTheCurrent)
{
    for (int mesh : {20, 40, 50}) {
        SCOPED_TRACE(mesh);
        ModelCase c = membrane(mesh, 24);
        c.surfaceConc = 1000;
        c.dsc = 5e-10;
        c.iontophoresis = 1;
        c.charge = 1;
        c.potential = 0.5;
        c.iontoTime = {0, 1000, 1000};
        const Results unbound = simulate(c);
        c.binding = 1;
        c.bindingConst[0] = {4, 1e-3, 0, 0, 0, 0, 0, 0};
        const Results bound = simulate(c);
        ASSERT_TRUE(unbound.ok && bound.ok);
        const auto flux = [](const Results& r) { return (r.amountA(24) - r.amountA(12)) / (12 * 3600); };
        EXPECT_NEAR(flux(bound), flux(unbound), 5e-3 * flux(unbound));
        EXPECT_EQ(firstRise(bound), "");
    }
}

TEST_F(SimulationTest, OneCompartmentMassBalance)
{
    ModelCase c;
    c.calcLength = 24;
    c.outputInterval = 600;
    c.body[0] = {1000, 0, 0, 1e-4, 0, 0, 0, 0};
    c.dsc = 2e-10;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double area = c.doses[0].size;
    const double absorbedLast = r.amountA(static_cast<int>(r.timeCourse.size()) - 1) * area;
    ASSERT_GT(absorbedLast, 0.0);
    for (std::size_t j = 0; j < r.timeCourse.size(); ++j) {
        const int i = static_cast<int>(j);
        const double body = c.body[0].v1 * r.bloodA(i);
        const double eliminated = c.body[0].k10 * c.body[0].v1 * r.cumAuc[j][0] * 3600;
        EXPECT_NEAR(body + eliminated, r.amountA(i) * area, 1e-3 * absorbedLast) << "output " << j;
    }
}

TEST_F(SimulationTest, VehicleSkinAndReceptorKeepTheDose)
{
    // The vehicle/skin partition sets the skin surface at C/Kds but moves no drug by itself.
    for (double kds : {1.0, 0.25}) {
        SCOPED_TRACE(kds);
        ModelCase c;
        c.formulation = 3;
        c.skinLayers = 1;
        c.vehicleVolume = 0.1;
        c.matrixPartition = kds;
        c.dsc = 5e-10;
        c.meshCount = 20;
        c.doses = {{0, 100, 1}};
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double dose = c.vehicleVolume * c.initialConc;
        const double dx = c.thickness1 / c.meshCount;
        const int last = static_cast<int>(r.timeCourse.size()) - 1;
        EXPECT_LT(r.profiles[static_cast<std::size_t>(last)][static_cast<std::size_t>(c.meshCount)][0],
                  0.9 * c.initialConc);  // the vehicle has visibly emptied
        for (int j = 0; j <= last; ++j) {
            const auto& nodes = r.profiles[static_cast<std::size_t>(j)];
            const double vehicle = c.vehicleVolume * nodes[static_cast<std::size_t>(c.meshCount)][0];
            double skin = 0.0;
            for (std::size_t v = 0; v < static_cast<std::size_t>(c.meshCount); ++v)
                skin += (nodes[v][1] + nodes[v + 1][1]) / 2 * dx;
            const double area = c.doses[0].size;
            const double total = j == 0 ? dose : vehicle + area * (skin + r.amountA(j));
            EXPECT_NEAR(total, dose, 5e-3 * dose) << "output " << j;
        }
    }
}

TEST_F(SimulationTest, DosesSuperposeFromTheirOwnOffsets)
{
    ModelCase single;
    single.skinLayers = 1;
    single.surfaceConcVaries = 1;
    for (std::size_t k = 0; k < single.surfaceConcRatio.size(); ++k)
        single.surfaceConcRatio[k] = 1.0 - 0.015 * static_cast<double>(k);
    single.body[0].v2 = 2000;
    single.body[0].k12 = 1e-5;
    single.body[0].k21 = 2e-5;
    single.doses = {{0, 24, 20}};
    const Results one = simulate(single);
    ModelCase several = single;
    several.doses = {{0, 24, 20}, {24, 48, 20}, {60, 84, 20}};
    const Results three = simulate(several);
    ASSERT_TRUE(one.ok && three.ok);
    for (int j = 0; j <= 48; ++j) {
        SCOPED_TRACE(j);
        double amount = one.amountA(j);
        double blood = one.bloodA(j);
        if (j >= 25) {
            amount += one.amountA(j - 24);
            blood += one.bloodA(j - 24);
        }
        // Both sides come from six-digit file values.
        EXPECT_NEAR(three.amountA(j), amount, 1e-5 * std::abs(amount));
        EXPECT_NEAR(three.bloodA(j), blood, 1e-5 * std::abs(blood));
        EXPECT_EQ(three.time(j), one.time(j));
    }
    EXPECT_GT(three.bloodA(30), one.bloodA(30));
}

TEST_F(SimulationTest, DoseBeforeTimeZeroStaysInsideTheOutputTimes)
{
    ModelCase late = membrane(10, 58);
    const Results full = simulate(late);
    ModelCase early = membrane(10, 48);
    early.doses = {{-10, 200, 20}};
    const Results shifted = simulate(early);
    ASSERT_TRUE(full.ok && shifted.ok);
    for (int j = 0; j <= 38; ++j)
        EXPECT_NEAR(shifted.amountA(j), full.amountA(j + 10), 5e-6 * full.amountA(j + 10)) << j;
    // Every output time keeps its time, and its depth profile is that of its time.
    for (int j = 0; j <= 48; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(shifted.time(j), j);
        const auto& nodes = shifted.profiles[static_cast<std::size_t>(j)];
        const auto& expected = full.profiles[static_cast<std::size_t>(j + 10)];
        for (std::size_t v = 0; v < nodes.size(); ++v)  // the skin's, from six-digit values
            EXPECT_NEAR(nodes[v][1], expected[v][1], 5e-6 * expected[v][1]) << "node " << v;
    }
}

// Blood concentration (mcg/mL) `seconds` after a membrane at its surface concentration was
// applied over `area` cm² to a body of one compartment: the series flux of the membrane,
// J = D·Cs/L·(1 + 2·Σ (−1)ⁿ·exp(−aₙt)) with aₙ = n²π²D/L², taken up in V1 and eliminated
// with K10, is C = A·D·Cs/(L·V1)·((1 − exp(−K10·t))/K10 + 2·Σ (−1)ⁿ·(exp(−aₙt) − exp(−K10·t))/(K10 − aₙ)).
double membraneBlood(const ModelCase& c, double area, double seconds)
{
    const double k = c.body[0].k10;
    const double decay = std::exp(-k * seconds);
    double sum = 0.0;
    for (int n = 1; n <= 200; ++n) {
        const double a = n * n * std::numbers::pi * std::numbers::pi * c.dsc / (c.thickness1 * c.thickness1);
        sum += (n % 2 ? -1.0 : 1.0) * (std::exp(-a * seconds) - decay) / (k - a);
    }
    return area * c.dsc * c.surfaceConc / (c.thickness1 * c.body[0].v1) * ((1.0 - decay) / k + 2.0 * sum);
}

// A dose applied between two output times is recorded at every output time, the last included,
// with the values of that time: the results follow the membrane's series solution into a body of
// one compartment, the body keeps the drug it took up, and the output times that two output
// intervals share agree.
TEST_F(SimulationTest, ADoseBetweenOutputTimesIsRecordedAtEveryOutputTime)
{
    struct Row {
        const char* what;
        std::vector<fixture::Dose> doses;  // each held on to the end
        int timeUnit;                      // of the doses: 0 h, 1 min
        double coarse, fine;               // output intervals, s; the fine divides the coarse
    };
    const Row rows[] = {
        {"second dose at 24.5 h", {{0, 148, 20}, {24.5, 148, 20}}, 0, 3600, 1800},
        {"second dose at 23 h 40 min", {{0, 148, 20}, {23 + 2.0 / 3, 148, 20}}, 0, 3600, 1800},
        {"first dose at 0.5 h", {{0.5, 148, 20}, {24, 148, 20}}, 0, 3600, 1800},
        // 130/60 h is 12.999999999999998 intervals of 10 min.
        {"second dose at 130 min", {{0, 8880, 20}, {130, 8880, 20}}, 1, 1800, 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Results> byInterval;
        for (double interval : {row.coarse, row.fine}) {
            SCOPED_TRACE(interval);
            ModelCase c = membrane(20, 48);
            c.doses = row.doses;
            c.timeUnit = row.timeUnit;
            c.outputInterval = interval;
            byInterval.push_back(simulate(c));
            const Results& r = byInterval.back();
            ASSERT_TRUE(r.ok);
            const int last = static_cast<int>(48 * 3600 / interval);
            ASSERT_EQ(r.timeCourse.size(), static_cast<std::size_t>(last + 1));
            const double amountScale = c.surfaceConc * c.thickness1;
            const double bloodScale = membraneBlood(c, 20, 48 * 3600.0);
            for (int j = 0; j <= last; ++j) {
                SCOPED_TRACE(j);
                const double hours = j * interval / 3600;
                double amount = 0.0;
                double blood = 0.0;
                for (const fixture::Dose& d : row.doses) {
                    const double seconds = hours * 3600 - d.apply * (row.timeUnit == 0 ? 3600 : 60);
                    if (seconds <= 0)
                        continue;
                    amount += amountScale * membraneAmount(c.dsc * seconds / (c.thickness1 * c.thickness1));
                    blood += membraneBlood(c, d.size, seconds);
                }
                EXPECT_NEAR(r.time(j), hours, 5e-6 * hours);  // six digits
                // The mesh of 20 intervals comes within about 1e-3 of the scale of both solutions.
                EXPECT_NEAR(r.amountA(j), amount, 1.5e-3 * amountScale);
                EXPECT_NEAR(r.bloodA(j), blood, 2e-3 * bloodScale);
                // Every dose covers 20 cm².
                const double eliminated =
                    c.body[0].k10 * c.body[0].v1 * r.cumAuc[static_cast<std::size_t>(j)][0] * 3600;
                EXPECT_NEAR(c.body[0].v1 * r.bloodA(j) + eliminated, 20 * r.amountA(j),
                            1e-3 * c.body[0].v1 * bloodScale);
            }
        }
        ASSERT_EQ(byInterval.size(), 2u);
        const Results& coarse = byInterval[0];
        const Results& fine = byInterval[1];
        const int ratio = static_cast<int>(row.coarse / row.fine);
        const int last = static_cast<int>(coarse.timeCourse.size()) - 1;
        for (int j = 0; j <= last; ++j) {
            SCOPED_TRACE(j);
            // Both from six-digit values of the file.
            EXPECT_NEAR(fine.amountA(ratio * j), coarse.amountA(j), 2e-6 * coarse.amountA(last));
            EXPECT_NEAR(fine.bloodA(ratio * j), coarse.bloodA(j), 2e-6 * coarse.bloodA(last));
        }
    }
}

TEST(SurfaceRatio, StepsOfTheTable)
{
    pmsd::SimulationInput in;
    in.surfaceConcStep = 30;
    in.surfaceConcRatio = {0.5, 0.25, 0.125, 9.0};
    struct Row {
        double hours, ratio;
    };
    const Row rows[] = {{0.0, 0.5}, {0.49, 0.5}, {0.5, 0.25}, {1.0, 0.125}, {1.49, 0.125}, {7.0, 0.125}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hours);
        EXPECT_EQ(pmsd::surfaceRatioAt(in, r.hours, -1.0), r.ratio);
    }
    in.surfaceConcRatio = {3.0};
    EXPECT_EQ(pmsd::surfaceRatioAt(in, 1.0, -1.0), 1.0);
}

std::vector<int> g_progress;
std::vector<double> g_steps;
int g_stopAfter = 0;
int g_stopWord = 1;

int32_t recordProgress(int32_t percent)
{
    g_progress.push_back(percent);
    if (g_stopAfter > 0 && static_cast<int>(g_progress.size()) == g_stopAfter)
        pmsd::engineStopFlag = g_stopWord;
    return 0;
}

int32_t recordStep(double seconds)
{
    g_steps.push_back(seconds);
    return 0;
}

TEST_F(SimulationTest, StopAppendsNothing)
{
    g_progress.clear();
    g_stopAfter = 1000;
    g_stopWord = 1;
    const ModelCase c;
    EXPECT_EQ(run(c, nullptr, recordProgress), pmsd::RunOutcome::Stopped);
    g_stopAfter = 0;
    EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
    // The stop is seen at the next sub-step: one more report, then the run leaves.
    EXPECT_EQ(g_progress.size(), 1001u);
}

TEST_F(SimulationTest, StopWordOtherThanOneRunsOnButAppendsNothing)
{
    g_progress.clear();
    g_stopAfter = 1000;
    g_stopWord = 2;
    const ModelCase c;
    EXPECT_EQ(run(c, nullptr, recordProgress), pmsd::RunOutcome::Stopped);
    g_stopAfter = 0;
    g_stopWord = 1;
    EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
    EXPECT_GE(g_progress.size(), 2u * 48 * 600);
    EXPECT_EQ(g_progress.back(), 100);
}

TEST_F(SimulationTest, AStepBeyondTheStabilityBoundIsHalvedBeforeTheRun)
{
    g_steps.clear();
    ModelCase c = membrane(10, 4);
    // D·Δt/h² = 1.5 at 6 s: the fastest mode, 4·cos²(π/20)·D/h², needs λ·Δt within 2.785,
    // which 6 s and 3 s exceed and 1.5 s does not.
    c.dsc = 1e-8;
    pmsd::RunStatistics stats;
    EXPECT_EQ(run(c, &stats, nullptr, recordStep), pmsd::RunOutcome::Finished);
    EXPECT_EQ(stats.restarts, 0);
    // The stable step is reported at the start of every output interval.
    EXPECT_EQ(g_steps, std::vector<double>(4, 1.5));
    const Results r = fixture::readResults(file(), c);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(fluxAndLag(r).first, c.dsc * c.surfaceConc / c.thickness1, 1e-4 * fluxAndLag(r).first);
}

TEST_F(SimulationTest, RestartIsReportedThroughTheProgress)
{
    g_progress.clear();
    g_steps.clear();
    ModelCase c = membrane(10, 8);
    c.iontophoresis = 1;
    c.potential = 100;  // the drift that starts at 2 h is too fast for the 6 s step
    c.iontoTime = {2, 4, 24};
    pmsd::RunStatistics stats;
    EXPECT_EQ(run(c, &stats, recordProgress, recordStep), pmsd::RunOutcome::Finished);
    EXPECT_EQ(stats.restarts, 1);
    std::vector<std::size_t> drops;
    for (std::size_t i = 1; i < g_progress.size(); ++i)
        if (g_progress[i] < g_progress[i - 1])
            drops.push_back(i);
    ASSERT_EQ(drops.size(), 1u);
    // The last percentage, that of the 2 h the current starts at, is reported once more, then
    // the run starts again from 0.
    EXPECT_NEAR(g_progress[drops[0] - 1], 25, 1);
    EXPECT_EQ(g_progress[drops[0] - 2], g_progress[drops[0] - 1]);
    EXPECT_EQ(g_progress[drops[0]], 0);
    EXPECT_EQ(g_progress.back(), 100);
    // Two intervals at 6 s; the third fails at its first sub-step, as the current starts, and
    // is not reported; then eight at 3 s.
    std::vector<double> expected(2, 6.0);
    expected.insert(expected.end(), 8, 3.0);
    EXPECT_EQ(g_steps, expected);
    const Results r = fixture::readResults(file(), c);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.amountA(8), r.amountA(2));
}

TEST_F(SimulationTest, TheStepInUseIsReportedFromTheFirstIntervalOfMinuteOutput)
{
    // One-minute output at the 6 s step: ten sub-steps per interval, sixty intervals.
    g_steps.clear();
    ModelCase c = membrane(10, 1);
    c.outputInterval = 60;
    EXPECT_EQ(run(c, nullptr, nullptr, recordStep), pmsd::RunOutcome::Finished);
    EXPECT_EQ(g_steps, std::vector<double>(60, 6.0));
}

// A membrane whose flux into the body of drug A, J·A = 2.5e-4 mcg/s, is steady long before its
// 48 h end: Dsc 5e-10 cm²/s, Cs 1000 mcg/mL, 1 cm².
ModelCase settlingBody(const fixture::Compartments& body)
{
    ModelCase c = membrane(20, 48);
    c.dsc = 5e-10;
    c.surfaceConc = 1000;
    c.doses[0].size = 1;
    c.body[0] = body;
    return c;
}

// The body's compartments and the effect are stepped with the skin's sub-step. A constant flux
// J·A into the central compartment settles the blood at J·A/(V1·K10) whatever the exchange
// with the peripheral compartments; the effect compartment at K1e/Ke0 times the blood; an
// inhibited production at Kin/Kout·IC50/(IC50 + C). A rate beyond the 6 s step's bound
// (2.785/6 s = 0.464 per s) must shorten the step, not grow without limit.
TEST_F(SimulationTest, BodyRatesBeyondTheSixSecondStepSettleAtTheirSteadyState)
{
    struct Row {
        const char* what;
        fixture::Compartments body;
        int pkPdModel;   // 0 no effect, 1 effect compartment, 2 indirect response
        double rate;     // Ke0 or Kout, 1/s
        bool shortened;  // the step must fall below 6 s
    };
    const Row rows[] = {
        {"K10 just within the bound", {1, 0, 0, 0.46, 0, 0, 0, 0}, 0, 0, false},
        {"K10 just beyond the bound", {1, 0, 0, 0.465, 0, 0, 0, 0}, 0, 0, true},
        {"K10 0.466", {1, 0, 0, 0.466, 0, 0, 0, 0}, 0, 0, true},
        {"K10 far beyond the bound", {1, 0, 0, 5, 0, 0, 0, 0}, 0, 0, true},
        // The two-compartment matrix [−0.27 0.22; 0.22 −0.22] has the eigenvalue −0.4664.
        {"two compartments, K12 = K21 = 0.22", {1, 1, 0, 0.05, 0.22, 0.22, 0, 0}, 0, 0, true},
        {"three compartments", {1, 2, 0.5, 0.05, 0.2, 0.3, 0.3, 0.4}, 0, 0, true},
        {"effect compartment, Ke0 = K1e = 0.5", {1, 0, 0, 0.01, 0, 0, 0, 0}, 1, 0.5, true},
        {"indirect response, Kout = 0.5", {1, 0, 0, 0.01, 0, 0, 0, 0}, 2, 0.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelCase c = settlingBody(row.body);
        if (row.pkPdModel != 0) {
            c.pharmacodynamics = 1;
            c.pkPdModel = row.pkPdModel;
            c.equation = 0;
            c.k1e = row.rate;
            c.ke0 = row.rate;
            c.kout = row.rate;
            c.kin = 2 * row.rate;
            c.e0 = 2;
            c.ic50 = 0.01;
        }
        g_steps.clear();
        pmsd::RunStatistics stats;
        ASSERT_EQ(run(c, &stats, nullptr, recordStep), pmsd::RunOutcome::Finished) << stats.failure;
        const Results r = fixture::readResults(file(), c);
        ASSERT_TRUE(r.ok);
        ASSERT_FALSE(g_steps.empty());
        EXPECT_EQ(g_steps.back() < 6.0, row.shortened) << g_steps.back();
        const double input = c.dsc * c.surfaceConc / c.thickness1 * c.doses[0].size;  // mcg/s
        const double settled = input / (row.body.v1 * row.body.k10);
        const int last = static_cast<int>(r.timeCourse.size()) - 1;
        EXPECT_NEAR(r.bloodA(last), settled, 1e-3 * settled);
        for (const auto& t : r.timeCourse) {
            ASSERT_LE(t[2], 1.001 * settled) << "at " << t[0] << " h";
        }
        if (row.pkPdModel == 1) {
            EXPECT_NEAR(r.timeCourse.back()[7], settled, 1e-3 * settled);
        }
        if (row.pkPdModel == 2) {
            const double response = c.kin / c.kout * c.ic50 / (c.ic50 + settled);
            EXPECT_NEAR(r.timeCourse.back()[7], response, 1e-3 * response);
        }
    }
}

// A compartment that nothing feeds never holds drug: its fast rate neither shortens the step
// nor refuses the run, and the blood settles at J·A/(V1·K10) as without it.
TEST_F(SimulationTest, ACompartmentThatNothingFeedsLeavesTheStepAlone)
{
    struct Row {
        const char* what;
        fixture::Compartments body;
        double k1e;  // of an effect compartment with Ke0 = 1e5 per s, or none when < 0
    };
    const Row rows[] = {
        {"K31 1e5 per s with K13 = 0", {1, 0, 1, 0.01, 0, 0, 0, 1e5}, -1},
        {"K21 1e5 per s with V1 = 0", {0, 1, 0, 0.01, 1, 1e5, 0, 0}, -1},
        {"Ke0 1e5 per s with K1e = 0", {1, 0, 0, 0.01, 0, 0, 0, 0}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelCase c = settlingBody(row.body);
        if (row.k1e >= 0) {
            c.pharmacodynamics = 1;
            c.pkPdModel = 1;
            c.k1e = row.k1e;
            c.ke0 = 1e5;
        }
        g_steps.clear();
        pmsd::RunStatistics stats;
        const pmsd::RunOutcome outcome = run(c, &stats, nullptr, recordStep);
        EXPECT_EQ(outcome, pmsd::RunOutcome::Finished) << stats.failure;
        if (outcome != pmsd::RunOutcome::Finished)
            continue;
        EXPECT_EQ(g_steps, std::vector<double>(48, 6.0));
        const Results r = fixture::readResults(file(), c);
        ASSERT_TRUE(r.ok);
        const double input = c.dsc * c.surfaceConc / c.thickness1 * c.doses[0].size;  // mcg/s
        const double settled = row.body.v1 > 0 ? input / (row.body.v1 * row.body.k10) : 0.0;
        EXPECT_NEAR(r.bloodA(48), settled, 1e-3 * settled);
        EXPECT_EQ(r.timeCourse.back()[7], 0.0);
    }
}

// The step a refused run names: the number after "below ".
double neededStep(const std::string& failure)
{
    const std::size_t at = failure.find("below ");
    return at == std::string::npos ? 0.0 : std::strtod(failure.c_str() + at + 6, nullptr);
}

// A rate that no step down to the shortest, 6 s halved 16 times, can take refuses the run. The
// refusal names the rate and the step it would need, the end of the real stability interval
// of the fourth-order Runge-Kutta methods (the root of z³ − 4z² + 12z − 24) over the rate.
TEST_F(SimulationTest, ARateBeyondEveryStepIsRefusedWithTheStepItNeeds)
{
    struct Row {
        const char* what;
        fixture::Compartments body;
        double k1e, ke0;  // of an effect compartment, or none when Ke0 = 0
        double rate;      // the fastest, 1/s
        const char* name;
    };
    const Row rows[] = {
        {"K10", {1, 0, 0, 1e6, 0, 0, 0, 0}, 0, 0, 1e6, "the rate constants K10, K12 and K13 of drug A"},
        {"K31 of a third compartment fed by K13",
         {1, 0, 1, 0.01, 0, 0, 1e-3, 1e6},
         0,
         0,
         1e6,
         "the rate constants K13 and K31 of drug A"},
        {"Ke0 of an effect compartment fed by K1e",
         {1, 0, 0, 0.01, 0, 0, 0, 0},
         1e-3,
         1e6,
         1e6,
         "the rate constant Ke0 of the effect compartment"},
    };
    constexpr double kRungeKuttaInterval = 2.7852935634;
    char shortest[64];
    std::snprintf(shortest, sizeof shortest, "shortest time step of %.4g s", 6.0 / 65536);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelCase c = membrane(10, 4);
        c.body[0] = row.body;
        if (row.ke0 > 0) {
            c.pharmacodynamics = 1;
            c.pkPdModel = 1;
            c.k1e = row.k1e;
            c.ke0 = row.ke0;
        }
        pmsd::RunStatistics stats;
        EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
        EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
        EXPECT_NE(stats.failure.find(std::string("for ") + row.name + " the time step would have to be below"),
                  std::string::npos)
            << stats.failure;
        EXPECT_NEAR(neededStep(stats.failure), kRungeKuttaInterval / row.rate, 5e-4 * kRungeKuttaInterval / row.rate)
            << stats.failure;
        EXPECT_NE(stats.failure.find(shortest), std::string::npos) << stats.failure;
    }
}

// The bound is judged after every sub-step only where the state or the time can still tighten
// it beyond the step the run settled on: binding and a current. Elsewhere a step within the
// bound of every state is chosen once, and the run is not watched.
TEST_F(SimulationTest, TheBoundIsWatchedOnlyWhereItCanTightenWithinTheRun)
{
    struct Row {
        const char* what;
        ModelCase c;
        bool watched;
    };
    std::vector<Row> rows;
    {
        ModelCase c;
        c.meshCount = 50;  // two layers: the step is halved twice before the run
        c.calcLength = 4;
        rows.push_back({"two layers, mesh 50", c, false});
    }
    {
        ModelCase c = membrane(10, 4);
        c.dsc = 1e-8;
        rows.push_back({"one layer, the step halved", c, false});
    }
    {
        ModelCase c;
        c.meshCount = 50;
        c.calcLength = 4;
        c.binding = 1;
        c.bindingConst[0] = {4, 1e-3, 4, 1e-3, 0, 0, 0, 0};
        rows.push_back({"two layers, mesh 50, Langmuir binding", c, true});
    }
    {
        ModelCase c = membrane(10, 4);
        c.iontophoresis = 1;
        c.potential = 100;
        c.iontoTime = {2, 4, 24};
        rows.push_back({"a current that starts after 2 h", c, true});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pmsd::RunStatistics stats;
        ASSERT_EQ(run(row.c, &stats), pmsd::RunOutcome::Finished) << stats.failure;
        if (row.watched)
            EXPECT_GT(stats.watchedSubSteps, 0);
        else
            EXPECT_EQ(stats.watchedSubSteps, 0);
    }
}

// A run that cannot be done appends nothing and says why, naming what went wrong.
TEST_F(SimulationTest, FailuresAppendNothingAndSayWhy)
{
    struct Row {
        const char* why;
        ModelCase c;
        std::string cause;
    };
    std::vector<Row> rows;
    {
        ModelCase c = membrane(10, 4);
        c.dsc = 1e-3;  // needs more halvings than allowed
        rows.push_back({"step bound", c, "for drug A in the skin the time step would have to be below"});
    }
    {
        ModelCase c;
        c.metabolism = 1;
        c.kinetics = 1;
        c.rateAB = 1e-5;
        c.metaboliteDsc[0] = 1e-3;  // drug B alone needs more halvings than allowed
        rows.push_back({"step bound of a metabolite", c,
                        "for drug B in the stratum corneum the time step would have to be below"});
    }
    {
        ModelCase c;
        c.ksc = 0;  // the viable-skin side of the interface becomes infinite
        // Found at the end of the first output interval of every pass, which at 6 s is one
        // sub-step at first and 65536 at the shortest step.
        c.calcLength = 1;
        c.outputInterval = 6;
        rows.push_back({"non-finite state", c, "drug A in the stratum corneum is no longer a finite number"});
    }
    {
        ModelCase c;
        c.meshCount = 1;
        rows.push_back({"mesh below 2", c, "out of range"});
    }
    {
        ModelCase c;
        c.calcLength = 400;
        c.outputInterval = 30;  // more output times than the program can index
        rows.push_back({"too many output times", c, "more output times"});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        pmsd::RunStatistics stats;
        EXPECT_EQ(run(r.c, &stats), pmsd::RunOutcome::Failed);
        EXPECT_EQ(fileBytes(), fixture::modelFileText(r.c));
        EXPECT_NE(stats.failure.find(r.cause), std::string::npos) << stats.failure;
    }
}

// A two-layer skin whose viable skin would have no depth, or whose blood uptake would lie in
// the stratum corneum, is refused before the first step, naming the distances in cm.
TEST_F(SimulationTest, AViableSkinWithoutDepthIsRefusedAtOnceNamingTheDistances)
{
    struct Row {
        const char* why;
        int clearance;
        double dermalDepth, subcutDepth;  // cm, the subcutaneous distance in `subcutUnit`
        int subcutUnit;
        const char* named;  // the distance named, in cm
    };
    const Row rows[] = {
        {"dermal depth at the stratum corneum", 0, 0.002, 0.05, 0, "the dermal microcirculation (0.002 cm)"},
        {"dermal depth above the stratum corneum", 0, 0.0015, 0.05, 0, "the dermal microcirculation (0.0015 cm)"},
        {"subcutaneous tissue at the stratum corneum, in mm", 1, 0.02, 0.02, 1, "the subcutaneous tissue (0.002 cm)"},
        {"subcutaneous tissue above the stratum corneum", 1, 0.02, 0.001, 0, "the subcutaneous tissue (0.001 cm)"},
        {"uptake in the stratum corneum", 1, 0.002, 0.05, 0, "the dermal microcirculation (0.002 cm)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ModelCase c;
        c.calcLength = 1;
        c.clearance = r.clearance;
        c.dermalDepth = r.dermalDepth;
        c.subcutDepth = r.subcutDepth;
        c.lengthUnits[3] = r.subcutUnit;
        pmsd::RunStatistics stats;
        EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
        EXPECT_EQ(stats.subSteps, 0);
        EXPECT_EQ(stats.restarts, 0);
        EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
        EXPECT_EQ(stats.failure, std::string("The case cannot be calculated: the distance to ") + r.named
                                     + " is not greater than the thickness of the stratum corneum (0.002 cm).");
    }
}

// Blood uptake needs a depth between the skin surface, or the stratum corneum, and the bottom of
// the skin: two layers whose subcutaneous tissue lies not below the dermal microcirculation, and
// one layer whose uptake depth does not lie inside the skin, are refused before the first step,
// naming the distances in cm and, for one layer, the skin's thickness as the bound by the box
// the Skin Structure page shows it in. A one-layer skin ends at its thickness, whatever the
// subcutaneous distance, and runs.
TEST_F(SimulationTest, BloodUptakeWithoutADepthInTheSkinIsRefusedAtOnceNamingTheDistances)
{
    struct Row {
        const char* why;
        int layers;
        double dermalDepth, subcutDepth;  // in `unit`
        int unit;
        const char* failure;  // after "The case cannot be calculated: "; null where the case runs
    };
    const auto above = [](const char* subcut, const char* dermal) {
        return std::string("the distance to the subcutaneous tissue (") + subcut
               + " cm) is not greater than the distance to the dermal microcirculation (" + dermal + " cm).";
    };
    const std::string halfAbove = above("0.01", "0.02");
    const std::string equal = above("0.02", "0.02");
    const std::string between = above("0.015", "0.02");
    const std::string nearlyEqual = above("0.019", "0.02");
    const auto outside = [](const char* depth) {
        return std::string("the depth of blood uptake below the skin surface (") + depth
               + " cm) does not lie inside the skin, which is 0.002 cm thick. Enter a Depth of Blood Uptake below "
                 "Skin Surface above 0 and below the skin's thickness, the Distance to Dermal Microcirculation on the "
                 "Skin Structure page, or choose \"100% Blood Absorption (Sink Condition)\".";
    };
    const std::string noDepth = outside("0");
    const std::string negative = outside("-0.01");
    const std::string atBottom = outside("0.002");
    const std::string below = outside("0.03");
    const std::string farBelow = outside("1e+308");
    const Row rows[] = {
        {"two layers, subcutaneous tissue half as deep", 0, 0.02, 0.01, 0, halfAbove.c_str()},
        {"two layers, equal distances", 0, 0.02, 0.02, 0, equal.c_str()},
        {"two layers, equal distances in mm", 0, 0.2, 0.2, 1, equal.c_str()},
        {"two layers, subcutaneous tissue between", 0, 0.02, 0.015, 0, between.c_str()},
        {"two layers, subcutaneous tissue just above", 0, 0.02, 0.019, 0, nearlyEqual.c_str()},
        {"two layers, subcutaneous tissue just below", 0, 0.02, 0.021, 0, nullptr},
        {"one layer, no uptake depth", 1, 0.0, 0.05, 0, noDepth.c_str()},
        {"one layer, a negative uptake depth", 1, -0.01, 0.05, 0, negative.c_str()},
        {"one layer, uptake at the bottom of the skin", 1, 0.002, 0.05, 0, atBottom.c_str()},
        {"one layer, uptake at the bottom of the skin in mm", 1, 0.02, 0.05, 1, atBottom.c_str()},
        {"one layer, uptake below the skin", 1, 0.03, 0.05, 0, below.c_str()},
        {"one layer, uptake far below the skin", 1, 1e308, 0.05, 0, farBelow.c_str()},
        {"one layer, subcutaneous tissue above the dermal depth", 1, 0.001, 0.0005, 0, nullptr},
        {"one layer, subcutaneous tissue within the skin", 1, 0.0015, 0.001, 0, nullptr},
        {"one layer, uptake just above the bottom of the skin", 1, 0.00199, 0.05, 0, nullptr},
        {"one layer, uptake depth above a tenth of the skin", 1, 0.0001, 0.05, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ModelCase c;
        c.skinLayers = r.layers;
        c.calcLength = 4;
        c.clearance = 1;
        c.dermalDepth = r.dermalDepth;
        c.subcutDepth = r.subcutDepth;
        c.lengthUnits[2] = c.lengthUnits[3] = r.unit;
        pmsd::RunStatistics stats;
        if (r.failure) {
            EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
            EXPECT_EQ(stats.subSteps, 0);
            EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
            EXPECT_EQ(stats.failure, std::string("The case cannot be calculated: ") + r.failure);
        } else {
            const Results res = simulate(c, &stats);
            ASSERT_TRUE(res.ok);
            EXPECT_GT(res.bloodA(4), 0.0);
        }
    }
}

// A one-layer convex enzyme peaks within the skin: a peak below it (the defaults' 0.01 cm in a
// skin of 0.002 cm, or twice the skin) is refused before the first step, the file left as it was
// and the peak named; half the skin and its bottom run, and drug A is metabolised to B.
TEST_F(SimulationTest, AOneLayerEnzymePeakBelowTheSkinIsRefusedBeforeTheFirstStep)
{
    struct Row {
        double peak;  // cm
        bool runs;
    };
    for (const Row& r : {Row{0.01, false}, Row{0.004, false}, Row{0.002, true}, Row{0.001, true}}) {
        SCOPED_TRACE(r.peak);
        ModelCase c = membrane(10, 4);
        c.metabolism = 1;
        c.kinetics = 1;
        c.rateAB = 1e-4;
        c.enzymeDistribution = 1;
        c.maxActivityDepth = r.peak;
        pmsd::RunStatistics stats;
        if (!r.runs) {
            EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
            EXPECT_EQ(stats.subSteps, 0);
            EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
            EXPECT_NE(stats.failure.find("the distance from the skin surface to the maximum activity layer"),
                      std::string::npos)
                << stats.failure;
            continue;
        }
        const Results res = simulate(c, &stats);
        ASSERT_TRUE(res.ok);
        EXPECT_GT(res.timeCourse.back()[3], 0.0);  // drug B permeated
    }
}

// A depth typed in cm at a bound typed in mm or mcm lies at the bound, though the conversion puts
// the bound a rounding above it (0.35 mm is 0.034999999999999996 cm, 23.9 mcm 0.0023899999999999998
// cm): the node rule takes both for one depth. A peak there runs, its results byte for byte those
// of a peak at the bound as the engine reads it; a one-layer uptake there lies at the skin's bottom,
// not inside it, and is refused, the file left as it was, naming both as the same depth.
TEST_F(SimulationTest, ADepthAtItsBoundTypedInAnotherUnitLiesAtTheBound)
{
    struct Length {
        double value;
        int unit;  // 0 cm, 1 mm, 2 mcm
        double cm() const { return value * (unit == 0 ? 1.0 : unit == 1 ? 0.1 : 1e-4); }
    };
    struct Row {
        const char* why;
        int layers, condition, clearance;
        Length thickness1, dermal, subcut;
        double peak;          // cm; 0: no metabolism
        double bound;         // cm, as the engine reads the bound of the peak
        const char* failure;  // after "The case cannot be calculated: "; null where the case runs
    };
    const Length sc{0.002, 0};
    const Length mcm{23.9, 2};
    const Row rows[] = {
        {"one layer in vivo, peak", 1, 0, 0, {0.35, 1}, {0.02, 0}, {0.05, 0}, 0.035, Length{0.35, 1}.cm(), nullptr},
        {"one layer in vitro, peak", 1, 1, 0, {0.7, 1}, {0.02, 0}, {0.05, 0}, 0.07, Length{0.7, 1}.cm(), nullptr},
        {"one layer, peak beside a skin in mcm", 1, 0, 0, mcm, {0.02, 0}, {0.05, 0}, 0.00239, mcm.cm(), nullptr},
        {"two layers in vitro, peak", 0, 1, 0, sc, {0.29, 1}, {0.05, 0}, 0.029, Length{0.29, 1}.cm(), nullptr},
        {"two layers in vivo, peak", 0, 0, 0, sc, {0.57, 1}, {0.05, 0}, 0.057, Length{0.57, 1}.cm(), nullptr},
        {"two layers, uptake in the skin, peak",
         0,
         0,
         1,
         sc,
         {0.02, 0},
         {0.69, 1},
         0.069,
         Length{0.69, 1}.cm(),
         nullptr},
        {"two layers, peak beside a whole skin in mcm", 0, 1, 0, sc, mcm, {0.05, 0}, 0.00239, mcm.cm(), nullptr},
        {"one layer, uptake typed in mm",
         1,
         0,
         1,
         {0.035, 0},
         {0.35, 1},
         {0.05, 0},
         0,
         0,
         "the depth of blood uptake below the skin surface (0.035 cm) does not lie inside the skin, which is 0.035 "
         "cm thick. Enter a Depth of Blood Uptake below Skin Surface above 0 and below the skin's thickness, the "
         "Distance to Dermal Microcirculation on the Skin Structure page, or choose \"100% Blood Absorption (Sink "
         "Condition)\"."},
        {"one layer, uptake typed in mcm",
         1,
         0,
         1,
         {0.00239, 0},
         mcm,
         {0.05, 0},
         0,
         0,
         "the depth of blood uptake below the skin surface (0.00239 cm) does not lie inside the skin, which is "
         "0.00239 cm thick. Enter a Depth of Blood Uptake below Skin Surface above 0 and below the skin's thickness, "
         "the Distance to Dermal Microcirculation on the Skin Structure page, or choose \"100% Blood Absorption "
         "(Sink Condition)\"."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ModelCase c = membrane(10, 4);
        c.skinLayers = r.layers;
        c.condition = r.condition;
        c.clearance = r.clearance;
        c.thickness1 = r.thickness1.value;
        c.dermalDepth = r.dermal.value;
        c.subcutDepth = r.subcut.value;
        c.lengthUnits = {0, r.thickness1.unit, r.dermal.unit, r.subcut.unit};
        if (r.peak > 0) {
            c.metabolism = 1;
            c.kinetics = 1;
            c.rateAB = 1e-4;
            c.enzymeDistribution = 1;
            c.maxActivityDepth = r.peak;
        }
        pmsd::RunStatistics stats;
        if (r.failure) {
            EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
            EXPECT_EQ(stats.subSteps, 0);
            EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
            EXPECT_EQ(stats.failure, std::string("The case cannot be calculated: ") + r.failure);
            continue;
        }
        ASSERT_LT(r.bound, r.peak);  // the conversion puts the bound above the peak typed
        ASSERT_EQ(run(c, &stats), pmsd::RunOutcome::Finished) << stats.failure;
        const std::string typed = fileBytes().substr(fixture::modelFileText(c).size());
        c.maxActivityDepth = r.bound;
        ASSERT_EQ(run(c, &stats), pmsd::RunOutcome::Finished) << stats.failure;
        EXPECT_EQ(typed, fileBytes().substr(fixture::modelFileText(c).size()));
        EXPECT_FALSE(typed.empty());
    }
}

// A two-layer convex enzyme peaks within the skin, whose bottom is the whole skin's thickness in
// vitro (clearance stored or not), the dermal microcirculation in vivo and the subcutaneous tissue
// with blood uptake in the skin (L 0.002 cm, Dd 0.02 cm, H 0.05 cm, mesh 10): a peak one node
// spacing below the bottom, 1e-8 of it below (beyond the node rule's 1e-9 of the viable skin), or
// 1e308 cm down is refused before the first step, the file left as it was, naming the peak and
// the bottom with digits enough to tell them apart (a whole skin typed as 0.071 mm). A peak at the
// bottom or above it runs, and drug A is metabolised to B; so does one within 1e-9 of the viable
// skin below it, the bottom itself to the node rule: 1e-12 below, or the bottom typed in cm
// beside a skin typed in mm or mcm (0.35 mm is 0.034999999999999996 cm, 0.035 cm deeper).
TEST_F(SimulationTest, ATwoLayerEnzymePeakBelowTheSkinIsRefusedBeforeTheFirstStep)
{
    struct Row {
        const char* why;
        int condition, clearance;
        double dermalDepth;  // in `unit`
        int unit;
        double peak;          // cm
        const char* failure;  // after "The case cannot be calculated: "; null where the case runs
    };
    const auto below = [](const char* peak, const char* bottom, const char* depth, const char* box) {
        return std::string("the distance from the skin surface to the maximum activity layer (") + peak
               + " cm) lies below the skin, which ends at " + bottom + " (" + depth
               + " cm). Enter a Distance from Skin Surface to Maximum Activity Layer no greater than the " + box
               + " on the Skin Structure page.";
    };
    const auto whole = [&](const char* peak, const char* depth) {
        return below(peak, "the thickness of the whole skin", depth, "Thickness of Whole Skin");
    };
    const auto dermal = [&](const char* peak) {
        return below(peak, "the distance to the dermal microcirculation", "0.02",
                     "Distance to Dermal Microcirculation");
    };
    const auto subcut = [&](const char* peak) {
        return below(peak, "the distance to the subcutaneous tissue", "0.05", "Distance to Subcutaneous Tissue");
    };
    const std::string wholeSpacing = whole("0.0218", "0.02"), wholeHair = whole("0.0200000002", "0.02"),
                      wholeFar = whole("1e+308", "0.02"), wholeClearance = whole("0.03", "0.02"),
                      wholeMm = whole("0.0071000001", "0.0071"), dermalSpacing = dermal("0.0218"),
                      dermalHair = dermal("0.0200000002"), dermalFar = dermal("1e+308"),
                      subcutSpacing = subcut("0.0548"), subcutHair = subcut("0.0500000005"),
                      subcutFar = subcut("1e+308");
    const double hair = 1 + 1e-8;  // 0.02 and 0.05 cm lie 0.0200000002 and 0.0500000005 cm down
    const double within = 1 + 1e-12;
    const double mm = 0.071 * 0.1;  // cm, as the engine reads 0.071 mm
    const Row rows[] = {
        {"in vitro, one spacing below", 1, 0, 0.02, 0, 0.0218, wholeSpacing.c_str()},
        {"in vitro, a hair below", 1, 0, 0.02, 0, 0.02 * hair, wholeHair.c_str()},
        {"in vitro, far below", 1, 0, 0.02, 0, 1e308, wholeFar.c_str()},
        {"in vitro, clearance stored, below", 1, 1, 0.02, 0, 0.03, wholeClearance.c_str()},
        {"in vitro, skin in mm, a hair below", 1, 0, 0.071, 1, 0.0071000001, wholeMm.c_str()},
        {"in vitro, at the bottom", 1, 0, 0.02, 0, 0.02, nullptr},
        {"in vitro, within the node rule's part below", 1, 0, 0.02, 0, 0.02 * within, nullptr},
        {"in vitro, skin in mm, at the bottom", 1, 0, 0.071, 1, mm, nullptr},
        {"in vitro, skin in mm, the bottom typed in cm", 1, 0, 0.35, 1, 0.035, nullptr},
        {"in vitro, skin in mcm, the bottom typed in cm", 1, 0, 290, 2, 0.029, nullptr},
        {"in vitro, above the bottom", 1, 0, 0.02, 0, 0.011, nullptr},
        {"in vivo, one spacing below", 0, 0, 0.02, 0, 0.0218, dermalSpacing.c_str()},
        {"in vivo, a hair below", 0, 0, 0.02, 0, 0.02 * hair, dermalHair.c_str()},
        {"in vivo, far below", 0, 0, 0.02, 0, 1e308, dermalFar.c_str()},
        {"in vivo, at the bottom", 0, 0, 0.02, 0, 0.02, nullptr},
        {"in vivo, skin in mm, the bottom typed in cm", 0, 0, 0.7, 1, 0.07, nullptr},
        {"in vivo, above the bottom", 0, 0, 0.02, 0, 0.011, nullptr},
        {"uptake in the skin, one spacing below", 0, 1, 0.02, 0, 0.0548, subcutSpacing.c_str()},
        {"uptake in the skin, a hair below", 0, 1, 0.02, 0, 0.05 * hair, subcutHair.c_str()},
        {"uptake in the skin, far below", 0, 1, 0.02, 0, 1e308, subcutFar.c_str()},
        {"uptake in the skin, at the bottom", 0, 1, 0.02, 0, 0.05, nullptr},
        {"uptake in the skin, within the node rule's part below", 0, 1, 0.02, 0, 0.05 * within, nullptr},
        {"uptake in the skin, below the dermal microcirculation", 0, 1, 0.02, 0, 0.03, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ModelCase c = membrane(10, 4);
        c.skinLayers = 0;
        c.condition = r.condition;
        c.clearance = r.clearance;
        c.dermalDepth = r.dermalDepth;
        c.lengthUnits[2] = r.unit;
        c.metabolism = 1;
        c.kinetics = 1;
        c.rateAB = 1e-4;
        c.enzymeDistribution = 1;
        c.maxActivityDepth = r.peak;
        pmsd::RunStatistics stats;
        if (r.failure) {
            EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
            EXPECT_EQ(stats.subSteps, 0);
            EXPECT_EQ(fileBytes(), fixture::modelFileText(c));
            EXPECT_EQ(stats.failure, std::string("The case cannot be calculated: ") + r.failure);
            continue;
        }
        const Results res = simulate(c, &stats);
        ASSERT_TRUE(res.ok);
        EXPECT_GT(res.timeCourse.back()[3], 0.0);  // drug B permeated
    }
}

// In vitro the skin lies over a receptor that takes up all that leaves it, and there is no
// body: a clearance, subcutaneous distance and absorption rate the case still holds from in vivo
// change nothing, the blood, its AUC and the effect stay 0, and such a case is never refused for
// them. One layer of 20 um (Dsc 5e-10, Cs 1000) follows the series solution of a membrane over a
// sink; two layers permeate what the same skin gives with the sink clearance in vivo.
TEST_F(SimulationTest, InVitroIsASkinOverASinkWhateverClearanceTheCaseHolds)
{
    struct Row {
        const char* why;
        int layers;
        double dermalDepth, subcutDepth;  // cm: the uptake depth, and the bottom the clearance would give
    };
    const Row rows[] = {
        {"one layer, uptake inside the skin", 1, 0.001, 0.05},
        {"one layer, subcutaneous distance within the skin", 1, 0.001, 0.001},
        {"two layers, subcutaneous tissue below the whole skin", 0, 0.02, 0.05},
        {"two layers, subcutaneous tissue above the whole skin", 0, 0.02, 0.01},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ModelCase sink = r.layers == 1 ? membrane(20, 48) : ModelCase{};
        sink.meshCount = 20;
        sink.dermalDepth = r.dermalDepth;
        if (r.layers == 1) {
            sink.dsc = 5e-10;
            sink.surfaceConc = 1000;
        }
        ModelCase inVitro = sink;
        inVitro.condition = 1;
        inVitro.clearance = 1;
        inVitro.subcutDepth = r.subcutDepth;
        inVitro.absorptionRate = 0.01;
        inVitro.pharmacodynamics = 1;
        inVitro.pkPdModel = 2;
        inVitro.e0 = 3;
        inVitro.kin = inVitro.kout = 1e-4;
        pmsd::RunStatistics stats;
        const Results cell = simulate(inVitro, &stats);
        ASSERT_TRUE(cell.ok) << stats.failure;
        const int last = static_cast<int>(cell.timeCourse.size()) - 1;
        if (r.layers == 1) {
            // In units of Cs·L; Q(48 h) = L·Cs·(D·t/L² − 1/6) = 42.87 mcg/cm².
            EXPECT_LT(largestMembraneError(cell, inVitro), 0.002);
            EXPECT_NEAR(cell.amountA(last), 42.87, 0.01);
        } else {
            const Results body = simulate(sink);
            ASSERT_TRUE(body.ok);
            for (int j = 0; j <= last; ++j)
                EXPECT_NEAR(cell.amountA(j), body.amountA(j), 1e-9 * body.amountA(last)) << "output " << j;
            EXPECT_GT(cell.amountA(last), 1.0);
        }
        for (const auto& line : cell.timeCourse)
            for (std::size_t item : {2, 4, 6, 7, 8})
                EXPECT_EQ(line[item], 0.0) << "item " << item << " at " << line[0] << " h";
        for (const auto& drug : cell.peaks)
            EXPECT_EQ(drug, (std::array<double, 3>{0, 0, 0}));
        for (const auto& line : cell.cumAuc)
            EXPECT_EQ(line, (std::array<double, 3>{0, 0, 0}));
    }
}

// In vitro the whole skin's thickness is the bottom of the viable skin: one not below the
// stratum corneum is refused by that name, never by a subcutaneous distance.
TEST_F(SimulationTest, AnInVitroSkinIsRefusedOnlyForItsOwnThicknesses)
{
    ModelCase c;
    c.calcLength = 1;
    c.condition = 1;
    c.clearance = 1;
    c.dermalDepth = 0.002;
    c.subcutDepth = 0.001;
    pmsd::RunStatistics stats;
    EXPECT_EQ(run(c, &stats), pmsd::RunOutcome::Failed);
    EXPECT_EQ(stats.failure, "The case cannot be calculated: the thickness of the whole skin (0.002 cm) is not greater "
                             "than the thickness of the stratum corneum (0.002 cm).");
    c.dermalDepth = 0.06;
    c.subcutDepth = 0.05;
    EXPECT_TRUE(simulate(c).ok);
}

TEST_F(SimulationTest, MissingOrShortFileFails)
{
    EXPECT_EQ(pmsd::runSimulation(m_folder, nullptr, nullptr), pmsd::RunOutcome::Failed);
    const std::string text = fixture::modelFileText(ModelCase{});
    std::ofstream(file(), std::ios::binary) << text.substr(0, text.size() / 2);
    EXPECT_EQ(pmsd::runSimulation(m_folder, nullptr, nullptr), pmsd::RunOutcome::Failed);
    EXPECT_EQ(fileBytes(), text.substr(0, text.size() / 2));
}

TEST_F(SimulationTest, AppendedBytesOfASmallRun)
{
    ModelCase c;
    c.skinLayers = 1;
    c.calcLength = 2;
    c.meshCount = 2;
    c.surfaceConcVaries = 1;
    c.surfaceConcRatio = {0.0, 0.0};  // nothing enters the skin
    c.pharmacodynamics = 1;
    c.pkPdModel = 0;
    c.equation = 0;
    c.e0 = 0.000012345678;
    ASSERT_EQ(run(c), pmsd::RunOutcome::Finished);
    const std::string zeros = "0,0,0,0,0,0,0\r\n";
    const std::string e0 = "1.23457e-005";
    std::string block;
    block += "0,0,0,0,0,0,0,0," + e0 + "\r\n" + "0,10000,0,0,0,0,0\r\n" + zeros + zeros;
    block += "1,0,0,0,0,0,0,0," + e0 + "\r\n" + zeros + zeros + zeros;
    block += "2,0,0,0,0,0,0,0," + e0 + "\r\n" + zeros + zeros + zeros;
    block += "2,0,0,0,0,0,0\r\n";
    block += "0,10000,0,0,0,0,0\r\n";
    block += "0," + e0 + "\r\n";
    block += "0,0,0\r\n0,0,0\r\n0,0,0\r\n";
    block += "0,0,0\r\n0,0,0\r\n0,0,0\r\n";
    EXPECT_EQ(fileBytes(), fixture::modelFileText(c) + block);
}

TEST_F(SimulationTest, DispersedMatrixEdgeCasesRunToTheEnd)
{
    ModelCase dissolved;
    dissolved.formulation = 1;
    dissolved.doses = {{0, 100, 20}};
    const Results reference = simulate(dissolved);

    // A loading ratio of 1 leaves nothing undissolved: the matrix behaves as a dissolved one.
    ModelCase saturated = dissolved;
    saturated.formulation = 2;
    saturated.loadingRatio = 1;
    const Results same = simulate(saturated);
    ASSERT_TRUE(reference.ok && same.ok);
    EXPECT_NEAR(same.amountA(48), reference.amountA(48), 1e-3 * reference.amountA(48));

    // A front step far longer than the output interval.
    ModelCase slow = saturated;
    slow.loadingRatio = 3;
    slow.matrixDiffusivity = 1e-13;
    slow.outputInterval = 60;
    slow.calcLength = 2;
    const Results coarse = simulate(slow);
    ASSERT_TRUE(coarse.ok);
    EXPECT_GT(coarse.amountA(120), 0.0);
}

// A dissolution rate kept on the page while dissolution control is off leaves the matrix a
// moving front, and its profile shows the front.
TEST_F(SimulationTest, FormulationProfilesOfTheDispersedMatrix)
{
    for (double rate : {0.0, 1e-4}) {
        SCOPED_TRACE(rate);
        ModelCase front;
        front.formulation = 2;  // loading twice the solubility of 10000 mcg/mL
        front.dissolutionRate = rate;
        front.doses = {{0, 100, 20}};
        const Results moving = simulate(front);
        ASSERT_TRUE(moving.ok);
        const int n = front.meshCount;
        for (int j : {0, 1, 24}) {
            SCOPED_TRACE(j);
            const auto& nodes = moving.profiles[static_cast<std::size_t>(j)];
            // Behind the front lies the undissolved loading; the skin side is below the solubility.
            EXPECT_EQ(nodes[0][0], 20000.0);
            if (j > 0) {
                EXPECT_LT(nodes[static_cast<std::size_t>(n)][0], 10000.0);
            }
            for (const auto& node : nodes) {
                EXPECT_GE(node[0], 0.0);
                EXPECT_LE(node[0], 20000.0);
            }
        }
        EXPECT_EQ(moving.profileMaxima[0], 20000.0);
    }
}

TEST_F(SimulationTest, OutputTimeZeroOfAVehicle)
{
    ModelCase c;
    c.formulation = 3;
    c.matrixPartition = 4;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const auto& nodes = r.profiles[0];
    EXPECT_EQ(nodes[0][1], 10000.0 / 4);
    for (std::size_t v = 0; v < nodes.size(); ++v) {
        EXPECT_EQ(nodes[v][0], 10000.0);
        for (std::size_t p = 1; p < 7; ++p)
            if (v > 0 || p > 1) {
                EXPECT_EQ(nodes[v][p], 0.0);
            }
    }
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(r.timeCourse[0][k], 0.0);
    EXPECT_EQ(r.profileMaxima[1], 10000.0 / 4);
}

}  // namespace
