// The drug-dispersed matrix, the dissolution-controlled matrix and metabolism with binding
// in two layers, against closed forms and conservation.
#include "simulation_fixture.h"

#include "simulation.h"
#include "stopword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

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

// Free plus bound concentration (mcg/mL) of drug A at the free concentration `free` in layer
// `layer` (0 stratum corneum or whole skin, 1 viable skin), by the isotherm of the case.
double heldAt(const ModelCase& c, int layer, double free)
{
    if (!c.binding)
        return free;
    const auto& k = c.bindingConst[0];
    const double u = free / c.surfaceConc;  // the isotherms act on C/Cs
    const double bound = c.bindingScheme[0] == 0 ? k[2 * layer] * u / (k[2 * layer + 1] * c.surfaceConc * u + 1)
                                                 : k[4 + 2 * layer] * std::pow(u, k[5 + 2 * layer]);
    return free + bound * c.surfaceConc;
}

// Drug that has left the formulation by output time j: permeated plus held in the skin, free
// and bound (the trapezoid rule over each layer).
double released(const Results& r, const ModelCase& c, int j)
{
    const auto& nodes = r.profiles[static_cast<std::size_t>(j)];
    double skin = 0.0;
    for (int layer = 0; layer < (c.skinLayers == 1 ? 1 : 2); ++layer) {
        const double depth = layer == 0 ? c.thickness1 : c.dermalDepth - c.thickness1;
        const double dx = depth / c.meshCount;
        const std::size_t column = layer == 0 ? 1 : 2;
        for (std::size_t v = 0; v < static_cast<std::size_t>(c.meshCount); ++v)
            skin += (heldAt(c, layer, nodes[v][column]) + heldAt(c, layer, nodes[v + 1][column])) / 2 * dx;
    }
    return r.amountA(j) + skin;
}

// What the matrix cases below differ in.
struct MatrixSetting {
    double hours;
    double thickness, diffusivity, partition, loadingRatio;  // matrix: cm, cm²/s, Kds, -
    double skin, dsc;                                        // one-layer skin: cm, cm²/s
    double outputInterval;                                   // s
};

// A skin that takes up the drug as fast as the matrix gives it (its resistance equals 1e-7 cm
// of matrix) but is slow enough for the 6 s step: a perfect sink in front of the matrix.
constexpr MatrixSetting kOnPerfectSink{12, 0.005, 1e-9, 0.01, 5, 0.3, 2.25e-5, 600};
// A matrix and a skin of comparable resistance, run until the matrix is empty; the
// dispersed matrix and its skin have the thickness pair whose N·s·L/Lm falls short of N.
constexpr MatrixSetting kDispersedUntilEmpty{120, 0.004, 5e-10, 1, 2, 0.003, 2e-9, 3600};
constexpr MatrixSetting kDissolvedUntilEmpty{120, 0.002, 5e-10, 1, 2, 0.004, 2e-9, 3600};

ModelCase matrixCase(int formulation, int mesh, const MatrixSetting& m)
{
    ModelCase c;
    c.formulation = formulation;
    c.skinLayers = 1;
    c.calcLength = m.hours;
    c.doses = {{0, m.hours + 100, 1}};
    c.matrixThickness = m.thickness;
    c.matrixDiffusivity = m.diffusivity;
    c.matrixPartition = m.partition;
    c.solubility = 10000;
    c.initialConc = 10000;
    c.loadingRatio = m.loadingRatio;
    c.thickness1 = m.skin;
    c.dsc = m.dsc;
    c.meshCount = mesh;
    c.outputInterval = m.outputInterval;
    return c;
}

// Drug per cm² that the formulation of `c` was loaded with.
double load(const ModelCase& c)
{
    if (c.formulation == 3)
        return c.vehicleVolume * c.initialConc / c.doses[0].size;
    const double loading = c.formulation == 2 ? c.loadingRatio * c.solubility : c.initialConc;
    return loading * c.matrixThickness;
}

// Every output of a formulation on a sink has given the skin no more than the load, and at the
// end, with the formulation and the skin empty, all of it has been released.
void expectWholeLoadAndNoMore(const Results& r, const ModelCase& c)
{
    ASSERT_TRUE(r.ok);
    const double full = load(c);
    for (std::size_t j = 0; j < r.timeCourse.size(); ++j)
        ASSERT_LE(r.amountA(static_cast<int>(j)), full * (1 + 1e-5)) << "output " << j;  // six digits
    const int last = static_cast<int>(r.timeCourse.size()) - 1;
    EXPECT_NEAR(released(r, c, last), full, 0.01 * full);
    EXPECT_NEAR(r.amountA(last), full, 0.01 * full);
}

// Formulation and skin of comparable resistance, emptied well within the 96 h of the run.
constexpr MatrixSetting kEmptiedWithinTheRun{96, 0.002, 1e-9, 1, 2, 0.002, 5e-10, 600};

ModelCase emptiedCase(int formulation, int layers, int mesh)
{
    ModelCase c = matrixCase(formulation, mesh, kEmptiedWithinTheRun);
    c.skinLayers = layers;
    c.vehicleVolume = 0.002;  // 20 mcg/cm², as the dissolved matrix
    return c;
}

// Every formulation, one and two skin layers, with and without iontophoresis for 8 h in every
// 24 h: a current (0.5 V on a drug of charge 1) and convective flows inward or outward through
// either layer carry drug besides diffusion. The formulation loses what enters the skin, and
// what the flow carries across the boundary of the two layers arrives on the other side.
TEST_F(MatrixTest, EveryFormulationReleasesItsWholeLoadAndNoMore)
{
    struct Row {
        const char* what;
        int formulation, dissolutionControlled;
    };
    const Row rows[] = {{"vehicle", 3, 0},
                        {"dissolved matrix", 1, 0},
                        {"dispersed matrix", 2, 0},
                        {"dissolution-controlled matrix", 2, 1}};
    struct Flow {
        const char* what;
        double potential, pecletSc, pecletVs;  // V, -, -
    };
    const Flow flows[] = {{"no iontophoresis", 0, 0, 0},
                          {"current", 0.5, 0, 0},
                          {"convection in the stratum corneum", 0, 10, 0},
                          {"convection in the viable skin", 0, 0, 10},
                          {"current and slow convection in both layers", 0.5, 1, 1},
                          {"convection in both layers", 0, 10, 10},
                          {"outward convection in both layers", 0, -1, -10}};
    for (const Row& row : rows) {
        for (int layers : {1, 0}) {
            for (const Flow& flow : flows) {
                // A one-layer skin has no viable skin for a flow of its own.
                if (layers == 1 && flow.potential == 0 && flow.pecletSc == 0 && flow.pecletVs != 0)
                    continue;
                for (int mesh : {10, 20}) {
                    SCOPED_TRACE(std::string(row.what) + (layers == 1 ? ", one layer, " : ", two layers, ") + flow.what
                                 + ", mesh " + std::to_string(mesh));
                    ModelCase c = emptiedCase(row.formulation, layers, mesh);
                    c.dissolutionControlled = row.dissolutionControlled;
                    c.dissolutionRate = 1e-4;
                    c.iontophoresis = flow.potential != 0 || flow.pecletSc != 0 || flow.pecletVs != 0;
                    c.potential = flow.potential;
                    c.charge = 1;
                    c.pecletSc = flow.pecletSc;
                    c.pecletVs = flow.pecletVs;
                    c.iontoTime = {0, 8, 24};
                    expectWholeLoadAndNoMore(simulate(c), c);
                }
            }
        }
    }
}

// Freundlich binding (bound = K·(C/Cs)^n) in both layers of the skin under a dissolved matrix:
// the skin gives back all it bound and never more. The linear isotherm binds as Langmuir binding
// of the same capacity without saturation. K is smaller for n < 1, whose bound drug drains
// slowly at low concentrations, so that the skin empties within the run.
TEST_F(MatrixTest, FreundlichBindingReleasesTheWholeLoadAndNoMore)
{
    struct Row {
        double k, n;
    };
    const Row rows[] = {{0.1, 0.5}, {0.5, 0.8}, {5, 1}, {5, 1.5}};
    for (const Row& row : rows) {
        for (int layers : {1, 0}) {
            for (int mesh : {10, 20}) {
                SCOPED_TRACE("K " + std::to_string(row.k) + ", n " + std::to_string(row.n)
                             + (layers == 1 ? ", one layer" : ", two layers") + ", mesh " + std::to_string(mesh));
                ModelCase c = emptiedCase(1, layers, mesh);
                c.binding = 1;
                c.bindingScheme[0] = 1;
                c.bindingConst[0] = {0, 0, 0, 0, row.k, row.n, row.k, row.n};
                const Results r = simulate(c);
                expectWholeLoadAndNoMore(r, c);
                if (row.n != 1)
                    continue;
                ModelCase langmuir = c;
                langmuir.bindingScheme[0] = 0;
                langmuir.bindingConst[0] = {row.k, 0, row.k, 0, 0, 0, 0, 0};
                const Results same = simulate(langmuir);
                expectWholeLoadAndNoMore(same, langmuir);
                for (std::size_t j = 0; j < r.timeCourse.size(); ++j) {
                    const double expected = same.amountA(static_cast<int>(j));
                    // One unit in the sixth digit the file keeps.
                    EXPECT_NEAR(r.amountA(static_cast<int>(j)), expected, 1e-5 * expected) << "output " << j;
                }
            }
        }
    }
}

// Crank's receding front: release from the drug-dispersed matrix into a perfect sink.
TEST_F(MatrixTest, DispersedMatrixReleasesAsTheExactRecedingFront)
{
    for (int mesh : {10, 20}) {
        SCOPED_TRACE(mesh);
        const ModelCase c = matrixCase(2, mesh, kOnPerfectSink);
        pmsd::RunStatistics stats;
        const Results r = simulate(c, &stats);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(stats.restarts, 0);
        const double a = c.loadingRatio * c.solubility;
        for (int j : {6, 18, 36, 72}) {  // 1, 3, 6 and 12 h
            SCOPED_TRACE(r.time(j));
            const double exact = frontRelease(a, c.solubility, c.matrixDiffusivity, r.time(j) * 3600);
            EXPECT_NEAR(released(r, c, j), exact, 5e-3 * exact);
        }
    }
}

// The matrix empties: all it was loaded with is released, and once the front has reached
// the back (N·s·L/Lm falls just short of N for Lm 0.004 cm and L 0.003 cm) the profile no
// longer shows the undissolved loading at the back of the matrix.
TEST_F(MatrixTest, DispersedMatrixReleasesItsWholeLoad)
{
    for (int mesh : {10, 20}) {
        SCOPED_TRACE(mesh);
        const ModelCase c = matrixCase(2, mesh, kDispersedUntilEmpty);
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const int last = static_cast<int>(r.timeCourse.size()) - 1;
        EXPECT_NEAR(released(r, c, last), load(c), 1e-2 * load(c));
        EXPECT_LT(r.profiles[static_cast<std::size_t>(last)][0][0], 1e-3 * c.solubility);
        // While the front moves the back still holds the loading.
        EXPECT_EQ(r.profiles[1][0][0], c.loadingRatio * c.solubility);
    }
}

// A drug-dissolved matrix keeps its drug: what it holds (the trapezoid rule over its nodes,
// the surface node shared with the skin) plus what has left it stays the loading C0·Lm, and
// once the matrix is empty all of it has been released.
TEST_F(MatrixTest, DissolvedMatrixReleasesItsWholeLoad)
{
    for (int mesh : {10, 20}) {
        SCOPED_TRACE(mesh);
        const ModelCase c = matrixCase(1, mesh, kDissolvedUntilEmpty);
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double interval = c.matrixThickness / c.meshCount;
        for (std::size_t j = 1; j < r.timeCourse.size(); ++j) {
            double matrix = 0.0;
            for (std::size_t v = 0; v < r.profiles[j].size(); ++v) {
                const bool end = v == 0 || v + 1 == r.profiles[j].size();
                matrix += r.profiles[j][v][0] * interval * (end ? 0.5 : 1.0);
            }
            // The amount permeated sums each sub-step's end flux: 0.03 % early on.
            EXPECT_NEAR(matrix + released(r, c, static_cast<int>(j)), load(c), 1e-3 * load(c)) << "output " << j;
        }
        const int last = static_cast<int>(r.timeCourse.size()) - 1;
        EXPECT_NEAR(released(r, c, last), load(c), 1e-2 * load(c));
        EXPECT_NEAR(r.amountA(last), load(c), 1e-2 * load(c));
    }
}

// With the matrix well stirred by diffusion and drained by the skin, every node dissolves by
// the cube-root law: dT/dt = −k·cs·((T − cs)/(cl − cs))^(2/3) gives
// T = cs + (cl − cs)·(1 − k·cs·t/(3·(cl − cs)))³, and the matrix has released Lm·(cl − T). Its
// profile shows what it holds: the undissolved T − cs and the little dissolved drug the sink
// leaves (below 1 % of the loading).
TEST_F(MatrixTest, DissolutionFollowsTheCubeRootLaw)
{
    for (int mesh : {10, 20}) {
        SCOPED_TRACE(mesh);
        ModelCase c = matrixCase(2, mesh, kOnPerfectSink);
        c.dissolutionControlled = 1;
        c.dissolutionRate = 1e-5;
        c.loadingRatio = 2;
        c.matrixThickness = 0.001;
        c.calcLength = 48;
        c.outputInterval = 3600;
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double cs = c.solubility;
        const double cl = c.loadingRatio * cs;
        for (int j : {6, 12, 24, 48}) {
            SCOPED_TRACE(j);
            const double u = std::pow(1 - c.dissolutionRate * cs * r.time(j) * 3600 / (3 * (cl - cs)), 3);
            for (const auto& node : r.profiles[static_cast<std::size_t>(j)])
                EXPECT_NEAR(node[0], (cl - cs) * u, 1e-2 * cl);
            const double expected = c.matrixThickness * (cl - (cl - cs) * u);
            EXPECT_NEAR(released(r, c, j), expected, 0.01 * expected);
        }
    }
}

// Drug per cm² that the formulation's profile shows at output time j: the trapezoid rule over
// the matrix thickness (its surface node, shared with the skin, holds its half interval).
double formulationContent(const Results& r, const ModelCase& c, int j)
{
    const auto& nodes = r.profiles[static_cast<std::size_t>(j)];
    const double interval = c.matrixThickness / c.meshCount;
    double content = 0.0;
    for (std::size_t v = 0; v + 1 < nodes.size(); ++v)
        content += (nodes[v][0] + nodes[v + 1][0]) / 2 * interval;
    return content;
}

// A dissolution-controlled matrix (loading three times the solubility) shows what it holds,
// dissolved and undissolved: that plus the skin's content plus the amount permeated is the
// load at every output time, and a matrix that has given all of it shows about nothing.
TEST_F(MatrixTest, DissolutionControlledMatrixShowsWhatItHolds)
{
    struct Row {
        const char* what;
        double rate;  // 1/s
        int layers;
        bool emptied;  // within the 96 h
    };
    const Row rows[] = {{"fast dissolution", 1e-3, 1, true},
                        {"fast dissolution, two layers", 1e-3, 0, true},
                        {"slow dissolution, undissolved drug left", 2e-6, 1, false}};
    for (const Row& row : rows) {
        for (int mesh : {10, 20}) {
            SCOPED_TRACE(std::string(row.what) + ", mesh " + std::to_string(mesh));
            ModelCase c = emptiedCase(2, row.layers, mesh);
            c.matrixThickness = 0.004;
            c.loadingRatio = 3;
            c.dissolutionControlled = 1;
            c.dissolutionRate = row.rate;
            const Results r = simulate(c);
            ASSERT_TRUE(r.ok);
            const double full = load(c);
            double worst = 0.0;
            int at = 0;
            for (int j = 0; j < static_cast<int>(r.timeCourse.size()); ++j) {
                const double off = std::abs(formulationContent(r, c, j) + released(r, c, j) - full);
                if (off > worst) {
                    worst = off;
                    at = j;
                }
            }
            EXPECT_LT(worst, 0.01 * full) << "output " << at;
            const auto& last = r.profiles.back();
            if (row.emptied) {
                EXPECT_NEAR(r.timeCourse.back()[1], full, 0.01 * full);
                const auto highest = std::ranges::max(last, {}, [](const auto& node) { return node[0]; });
                EXPECT_LT(highest[0], 1e-3 * c.solubility);
            } else {
                // The back of the matrix still holds undissolved drug beyond the solubility.
                EXPECT_GT(last[0][0], c.solubility);
            }
        }
    }
}

// In vitro the viable skin ends at the whole skin's thickness over a sink: a drug-dissolved
// matrix on two layers keeps its load (what it holds, what the skin down to that thickness holds
// and what has permeated) and gives all of it, whatever subcutaneous migration the case still
// holds from in vivo, even a subcutaneous distance above the whole skin's thickness.
TEST_F(MatrixTest, InVitroTwoLayersKeepTheLoadWhateverClearanceTheCaseHolds)
{
    for (double subcutDepth : {0.05, 0.01}) {
        SCOPED_TRACE(subcutDepth);
        ModelCase c = emptiedCase(1, 0, 20);
        c.condition = 1;
        c.clearance = 1;
        c.subcutDepth = subcutDepth;
        c.absorptionRate = 0.01;
        const Results r = simulate(c);
        ASSERT_TRUE(r.ok);
        const double full = load(c);
        for (int j = 0; j < static_cast<int>(r.timeCourse.size()); ++j)
            EXPECT_NEAR(formulationContent(r, c, j) + released(r, c, j), full, 0.01 * full) << "output " << j;
        EXPECT_NEAR(r.timeCourse.back()[1], full, 0.01 * full);
    }
}

// Fast dissolution turns the dissolution-controlled matrix into the moving-boundary problem
// solved exactly by Crank.
TEST_F(MatrixTest, FastDissolutionReleasesAsTheExactMovingBoundary)
{
    ModelCase c = matrixCase(2, 40, kOnPerfectSink);
    c.dissolutionControlled = 1;
    c.dissolutionRate = 0.05;
    c.outputInterval = 3600;
    const Results r = simulate(c);
    ASSERT_TRUE(r.ok);
    const double a = c.loadingRatio * c.solubility;
    for (int j : {6, 12}) {
        SCOPED_TRACE(j);
        const double exact = frontRelease(a, c.solubility, c.matrixDiffusivity, r.time(j) * 3600);
        EXPECT_NEAR(released(r, c, j), exact, 0.01 * exact);
    }
}

// Steady flux (mcg/cm²/s) of the amount in column `column` of the time course.
double steadyFlux(const Results& r, int column)
{
    const std::size_t last = r.timeCourse.size() - 1;
    return (r.timeCourse[last][static_cast<std::size_t>(column)]
            - r.timeCourse[last - 1][static_cast<std::size_t>(column)])
           / ((r.time(static_cast<int>(last)) - r.time(static_cast<int>(last) - 1)) * 3600);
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
    const double scale = c.dsc * c.surfaceConc / c.thickness1 / (c.dsc * c.ksc * interface / c.thickness1 + fluxIn);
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
