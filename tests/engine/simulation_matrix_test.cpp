// The drug-dispersed matrix, the dissolution-controlled matrix and metabolism with binding
// in two layers, against closed forms and conservation.
#include "simulation_fixture.h"

#include "simulation.h"
#include "stopword.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using fixture::ModelCase;
using fixture::Results;

class MatrixTest : public fixture::SimulationRun {};

// Release (mcg/cm²) from a semi-infinite matrix of loading a and solubility cs into a
// perfect sink, with a dissolution front (Crank's exact solution of the moving boundary):
// c = cs·erf(x/2√(Dt))/erf(k), front at 2k√(Dt), k from √π·k·e^(k²)·erf(k) = cs/(a − cs).
double frontRelease(double a, double cs, double d, double seconds)
{
    const double target = cs / (a - cs);
    double lo = 0.0, hi = 5.0;
    for (int i = 0; i < 200; ++i) {
        const double k = (lo + hi) / 2;
        if (std::sqrt(std::numbers::pi) * k * std::exp(k * k) * std::erf(k) < target)
            lo = k;
        else
            hi = k;
    }
    const double k = (lo + hi) / 2;
    const double root = 2 * std::sqrt(d * seconds);
    const double dissolvedLeft =
        cs / std::erf(k) * (k * std::erf(k) + (std::exp(-k * k) - 1) / std::sqrt(std::numbers::pi));
    return root * (a * k - dissolvedLeft);
}

// Drug that has left the matrix by output time j: permeated plus held in the skin.
double released(const Results& r, const ModelCase& c, int j)
{
    const auto& nodes = r.profiles[static_cast<std::size_t>(j)];
    const double dx = c.thickness1 / c.meshCount;
    double skin = 0.0;
    for (int v = 0; v < c.meshCount; ++v)
        skin += (nodes[static_cast<std::size_t>(v)][1] + nodes[static_cast<std::size_t>(v) + 1][1]) / 2 * dx;
    return r.amountA(j) + skin;
}

// A thin, fast one-layer skin under a thick matrix: the skin takes up whatever reaches it.
ModelCase dispersedOnSink()
{
    ModelCase c;
    c.formulation = 2;
    c.skinLayers = 1;
    c.calcLength = 24;
    c.doses = {{0, 100, 1}};
    c.matrixThickness = 0.01;
    c.matrixDiffusivity = 1e-9;
    c.matrixPartition = 0.1;
    c.solubility = 10000;
    c.loadingRatio = 5;
    c.thickness1 = 0.01;
    c.dsc = 5e-8;
    c.meshCount = 10;
    return c;
}

// The front nodes stretch with the front and keep their values, so the dissolved region
// settles to a straight profile from the sink to the solubility at the front: then
// (a − cs)·ds/dt = D·cs/s, s² = s0² + 2·D·cs·t/(a − cs), and the release is (a − cs)·(s − s0).
TEST_F(MatrixTest, MovingFrontAdvancesWithAStraightDissolvedProfile)
{
    const ModelCase c = dispersedOnSink();
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double cs = c.solubility;
    const double a = c.loadingRatio * cs;
    const double s0 = 0.01 * c.matrixThickness;
    auto front = [&](double hours) {
        return std::sqrt(s0 * s0 + 2 * c.matrixDiffusivity * cs * hours * 3600 / (a - cs));
    };
    for (int j : {6, 12, 24}) {
        SCOPED_TRACE(j);
        const double expected = (a - cs) * (front(r.time(j)) - s0);
        EXPECT_NEAR(released(r, c, j), expected, 5e-3 * expected);
    }

    // At 24 h the front covers kf = trunc(N·s/Lm) = 6 intervals: the profile shows the loading
    // behind it, the solubility at it, and the straight profile spread over the dissolved part.
    const int n = c.meshCount;
    const int kf = static_cast<int>(n * front(24) / c.matrixThickness);
    ASSERT_EQ(kf, 6);
    const auto& nodes = r.profiles[24];
    for (int v = 0; v < n - kf; ++v)
        EXPECT_EQ(nodes[static_cast<std::size_t>(v)][0], a) << v;
    EXPECT_NEAR(nodes[static_cast<std::size_t>(n - kf)][0], cs, 1e-5 * cs);
    for (int v = n - kf + 1; v < n; ++v) {
        const int node = (n - v) * (n + 2) / kf;
        EXPECT_NEAR(nodes[static_cast<std::size_t>(v)][0], cs * (node - 1) / n, 0.01 * cs) << v;
    }
    EXPECT_LT(nodes[static_cast<std::size_t>(n)][0], 0.01 * cs);
}

// With the matrix well stirred by diffusion and drained by the skin, every node dissolves by
// the cube-root law: dT/dt = −k·cs·((T − cs)/(cl − cs))^(2/3) gives
// T = cs + (cl − cs)·(1 − k·cs·t/(3·(cl − cs)))³. Each of the N + 1 nodes holds a full
// interval hm of the matrix, so the scheme releases (N + 1)/N of the loading in all.
TEST_F(MatrixTest, DissolutionFollowsTheCubeRootLaw)
{
    ModelCase c = dispersedOnSink();
    c.dissolutionControlled = 1;
    c.dissolutionRate = 1e-5;
    c.loadingRatio = 2;
    c.matrixThickness = 0.001;
    c.calcLength = 48;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double cs = c.solubility;
    const double cl = c.loadingRatio * cs;
    const double n = c.meshCount;
    for (int j : {6, 12, 24, 48}) {
        SCOPED_TRACE(j);
        const double u = std::pow(1 - c.dissolutionRate * cs * r.time(j) * 3600 / (3 * (cl - cs)), 3);
        for (const auto& node : r.profiles[static_cast<std::size_t>(j)])
            EXPECT_NEAR(node[0], cs + (cl - cs) * u, 5e-3 * cl);
        const double expected = (n + 1) / n * c.matrixThickness * (cl - (cl - cs) * u);
        EXPECT_NEAR(released(r, c, j), expected, 0.01 * expected);
    }
}

// A drug-dissolved matrix keeps its drug: what it holds (every node counting a full interval
// hm, the ends included) plus what has left it stays (N + 1)·hm·C0.
TEST_F(MatrixTest, DissolvedMatrixSkinAndReceptorKeepTheLoading)
{
    ModelCase c = dispersedOnSink();
    c.formulation = 1;
    c.matrixThickness = 0.001;
    c.initialConc = 10000;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double interval = c.matrixThickness / c.meshCount;
    const double loading = (c.meshCount + 1) * interval * c.initialConc;
    for (std::size_t j = 0; j < r.timeCourse.size(); ++j) {
        double matrix = 0.0;
        for (const auto& node : r.profiles[j])
            matrix += node[0] * interval;
        const double left = j == 0 ? 0.0 : released(r, c, static_cast<int>(j));
        EXPECT_NEAR(matrix + left, loading, 3e-3 * loading) << "output " << j;
    }
    EXPECT_GT(released(r, c, 24), 0.9 * loading);  // the matrix has all but emptied
}

// Fast dissolution turns the dissolution-controlled matrix into the moving-boundary problem
// solved exactly by Crank; the fixed mesh follows that solution (with its (N + 1)/N loading).
TEST_F(MatrixTest, FastDissolutionReleasesAsTheExactMovingBoundary)
{
    ModelCase c = dispersedOnSink();
    c.dissolutionControlled = 1;
    c.dissolutionRate = 0.05;
    c.meshCount = 40;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double a = c.loadingRatio * c.solubility;
    const double n = c.meshCount;
    for (int j : {12, 24}) {
        SCOPED_TRACE(j);
        const double exact = frontRelease(a, c.solubility, c.matrixDiffusivity, r.time(j) * 3600);
        EXPECT_NEAR(released(r, c, j) * n / (n + 1), exact, 0.01 * exact);
    }
}

// Steady flux (mcg/cm²/s) of the amount in column `column` of the time course.
double steadyFlux(const Results& r, int column)
{
    const std::size_t last = r.timeCourse.size() - 1;
    return (r.timeCourse[last][static_cast<std::size_t>(column)] -
            r.timeCourse[last - 1][static_cast<std::size_t>(column)]) /
           ((r.time(static_cast<int>(last)) - r.time(static_cast<int>(last) - 1)) * 3600);
}

// Two-layer skin at constant surface concentration, drug A lost by first order (k) in the
// viable skin except in the half node spacing d next to the interface and next to the sink,
// whose nodes carry no metabolism. Steady flux (mcg/cm²/s) of A leaving the viable skin:
// straight profiles in the stratum corneum and in both half spacings, a = P·cosh(m·y) +
// Q·sinh(m·y) with m = √(k/Dvs) over the reacting zone of length Lv − 2d in between.
double viableSkinFluxOfA(const ModelCase& c, double k)
{
    const double lv = c.dermalDepth - c.thickness1;
    const double d = lv / c.meshCount / 2;
    const double m = std::sqrt(k / c.dvs);
    const double zone = lv - 2 * d;
    const double ch = std::cosh(m * zone);
    const double sh = std::sinh(m * zone);
    // Zone with a = 1 at its top; below it a straight run of length d to a = 0.
    const double q = -(m * sh + ch / d) / (m * ch + sh / d);
    const double fluxIn = -c.dvs * m * q;
    const double interface = 1 + fluxIn * d / c.dvs;  // viable-skin side of the interface
    // The stratum corneum carries the same flux: Dsc·(Cs − Ksc·a)/L with a = s·interface.
    const double scale = c.dsc * c.surfaceConc / c.thickness1 /
                         (c.dsc * c.ksc * interface / c.thickness1 + fluxIn);
    return c.dvs * scale * (ch + q * sh) / d;
}

// Drug A metabolised to B and C in the viable skin of a two-layer model. B and C diffuse
// and partition like A, so A, B and C together reach the laminate flux
// Cs/(L/Dsc + Ksc·Lv/Dvs) whatever the enzymes and the binding do.
TEST_F(MatrixTest, TwoLayerMetabolismSteadyFluxesAndConservation)
{
    struct Row {
        const char* what;
        int kinetics, distribution, inhibition, binding;
        double kEffective;  // 1/s acting on A in the viable skin; 0: no closed form for A alone
    };
    const double k = 3.5e-4;
    const Row rows[] = {
        {"uniform first order, Langmuir binding", 1, 0, 0, 1, k},
        {"convex first order", 1, 1, 0, 0, 0.0},
        {"Michaelis-Menten far below Km, competitive inhibitor at its constant", 0, 0, 1, 0, k / 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelCase c;
        c.calcLength = 120;
        c.doses = {{0, 200, 20}};
        c.meshCount = 20;
        c.metabolism = 1;
        c.kinetics = row.kinetics;
        c.enzymeDistribution = row.distribution;
        if (row.kinetics == 1) {
            c.rateAB = k;
            c.rateBC = k / 3;
        } else {
            c.kmAB = c.kmBC = 1e12;
            c.vmaxAB = k * c.kmAB;
            c.vmaxBC = k / 3 * c.kmBC;
            c.inhibition = row.inhibition;
            c.inhibitorConc = c.inhibitionConst = 2;
        }
        c.binding = row.binding;
        for (auto& constants : c.bindingConst)
            constants = {0.5, 1e-4, 0.5, 1e-4, 0, 0, 0, 0};
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double lv = c.dermalDepth - c.thickness1;
        const double laminate = c.surfaceConc / (c.thickness1 / c.dsc + c.ksc * lv / c.dvs);
        EXPECT_NEAR(steadyFlux(r, 1) + steadyFlux(r, 3) + steadyFlux(r, 5), laminate, 2e-3 * laminate);
        EXPECT_GT(steadyFlux(r, 5), 0.01 * laminate);  // C is formed from B
        if (row.kEffective > 0) {
            const double fluxA = viableSkinFluxOfA(c, row.kEffective);
            EXPECT_NEAR(steadyFlux(r, 1), fluxA, 2e-3 * fluxA);
        } else {
            EXPECT_LT(steadyFlux(r, 1), 0.9 * laminate);
        }
    }
}

}  // namespace
