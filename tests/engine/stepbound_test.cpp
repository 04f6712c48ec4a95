// The stability bound of the explicit step against the closed-form eigenvalues of uniform
// chains of nodes and the stability interval of the fourth-order Runge-Kutta methods.
#include "stepbound.h"

#include "simsetup.h"
#include "skin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// The end of the real stability interval of the fourth-order Runge-Kutta methods: the root
// z > 0 of 1 − z + z²/2 − z³/6 + z⁴/24 = 1, found by bisection.
double rungeKuttaInterval()
{
    double lo = 2.0, hi = 3.0;
    for (int i = 0; i < 100; ++i) {
        const double z = (lo + hi) / 2;
        const double growth = 1 - z + z * z / 2 - z * z * z / 6 + z * z * z * z / 24;
        (growth < 1 ? lo : hi) = z;
    }
    return lo;
}

// A one-layer membrane, L 0.002 cm, Dsc 5e-10 cm²/s, mesh 20, Cs 1000 mcg/mL, one dose of 24 h.
pmsd::SimulationInput membraneInput()
{
    pmsd::SimulationInput in;
    in.skinLayers = 1;
    in.modelType = 1;
    in.meshCount = 20;
    in.outputInterval = 3600;
    in.calcLength = 24;
    in.doses = {{0, 24, 20}};
    in.periodLength = {24};
    in.thickness1 = 0.002;
    in.dermalDepth = 0.02;
    in.subcutDepth = 0.05;
    in.dsc = 5e-10;
    in.dvs = 5e-10;
    in.ksc = 1;
    in.surfaceConc = 1000;
    in.matrixPartition = 1;
    in.matrixThickness = 0.002;
    in.matrixDiffusivity = 5e-10;
    in.initialConc = 1000;
    in.solubility = 1000;
    in.vehicleVolume = 0.01;
    in.surfaceConcRatio = {1.0};
    in.metaboliteDsc = {5e-10, 5e-10};
    in.metaboliteDvs = {5e-10, 5e-10};
    in.metaboliteKsc = {1, 1};
    return in;
}

// The state at the start of the application, its rates evaluated.
pmsd::SimulationState startOf(const pmsd::SimulationInput& in)
{
    pmsd::SimulationState st;
    st.in = in;
    EXPECT_TRUE(pmsd::setUpSimulation(st));
    pmsd::applyInitialState(st);
    st.applicationDuration = in.doses[0].removeTime - in.doses[0].applyTime;
    st.applicationArea = in.doses[0].size;
    pmsd::evaluateSkinDerivatives(st);
    return st;
}

// The longest step in τ that `stable` allows, found by bisection on its answer.
double boundaryTau(const pmsd::SimulationState& st, pmsd::BoundReach reach,
                   bool (*stable)(const pmsd::SimulationState&, double, pmsd::BoundReach))
{
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double tau = (lo + hi) / 2;
        (stable(st, tau, reach) ? lo : hi) = tau;
    }
    return lo;
}

bool exactlyStable(const pmsd::SimulationState& st, double tau, pmsd::BoundReach reach)
{
    return pmsd::stepIsStable(st, tau, reach);
}

// The longest stable step in τ that the bound allows.
double boundaryTau(const pmsd::SimulationState& st, pmsd::BoundReach reach)
{
    return boundaryTau(st, reach, exactlyStable);
}

// A case of the table: the input, a change of the state after its start, and the largest
// eigenvalue magnitude (per τ) of its skin and formulation equations in closed form.
struct Row {
    const char* what;
    std::function<void(pmsd::SimulationInput&)> input;
    std::function<void(pmsd::SimulationState&)> state;
    double largest;     // at the state's own coefficients
    double largestAny;  // over every state and time of the run
};

constexpr int kMesh = 20;
constexpr double kN2 = kMesh * kMesh;  // 1/h² in τ units

// A chain of M nodes with diffusion number 1/h², held at both ends: 4/h²·cos²(π/(2(M+1))).
double heldChain(int nodes) { return 4 * kN2 * std::pow(std::cos(pi / (2.0 * (nodes + 1))), 2); }

TEST(StepBound, MatchesTheClosedFormEigenvaluesOfUniformChains)
{
    const double unbound = heldChain(kMesh - 1);
    // Langmuir binding of capacity p and affinity y = q·Cs at the free concentration c slows
    // every rate by 1 + p/(1 + y·c)²: at a uniform concentration the eigenvalues shrink alike.
    const double saturated = unbound / (1 + 4.0 / std::pow(1 + 1.0 * 0.5, 2));
    const auto uniform = [](double c) {
        return [c](pmsd::SimulationState& st) {
            for (int i = 2; i <= kMesh; ++i)
                st.layer1[0].value[static_cast<std::size_t>(i)] = c;
        };
    };
    // An upwind drift of speed u (per τ) in the skin: the tridiagonal matrix with diagonal
    // −(2/h² + u/h) and neighbours 1/h² + u/h and 1/h², whose eigenvalues lie at the diagonal
    // plus 2·√((1/h² + u/h)/h²)·cos(kπ/M).
    const double u = 200.0;
    const double drifting = 2 * kN2 + u * kMesh + 2 * std::sqrt((kN2 + u * kMesh) * kN2) * std::cos(pi / kMesh);
    const Row rows[] = {
        {"unbound membrane", [](pmsd::SimulationInput&) {}, [](pmsd::SimulationState&) {}, unbound, unbound},
        {"linear binding of capacity 4",
         [](pmsd::SimulationInput& in) {
             in.binding = 1;
             in.bindingInput[0].langmuirPsc = 4;
         },
         [](pmsd::SimulationState&) {}, unbound / 5, unbound},
        {"Langmuir binding half saturated",
         [](pmsd::SimulationInput& in) {
             in.binding = 1;
             in.bindingInput[0].langmuirPsc = 4;
             in.bindingInput[0].langmuirQsc = 1e-3;  // y = 1 at Cs 1000 mcg/mL
         },
         uniform(0.5), saturated, unbound},
        {"Freundlich binding of exponent 1.5",
         [](pmsd::SimulationInput& in) {
             in.binding = 1;
             in.bindingInput[0].scheme = 1;
             in.bindingInput[0].freundlichKsc = 2;
             in.bindingInput[0].freundlichExpSc = 1.5;
         },
         [](pmsd::SimulationState& st) {
             // At c = 0.25 the total is c + 2·c^1.5 and the factor 1 + 3·c^0.5 = 2.5.
             for (int i = 2; i <= kMesh; ++i) {
                 st.layer1[0].value[static_cast<std::size_t>(i)] = 0.25;
                 st.layer1[0].total[static_cast<std::size_t>(i)] = 0.25 + 2 * 0.125;
             }
         },
         unbound / 2.5, unbound},
        {"first-order metabolism at 100 per unit τ",
         [](pmsd::SimulationInput& in) {
             in.metabolism = 1;
             in.kinetics = 1;
             in.rateAB = 100 * 5e-10 / (0.002 * 0.002);
         },
         [](pmsd::SimulationState&) {}, unbound + 100, unbound + 100},
        {"a metabolite diffusing three times as fast",
         [](pmsd::SimulationInput& in) {
             in.metabolism = 1;
             in.kinetics = 1;
             in.rateAB = 1e-6;
             in.metaboliteDsc = {1.5e-9, 1.5e-9};
         },
         [](pmsd::SimulationState&) {}, 3 * unbound, 3 * unbound},
        {"a drift while the current is on",
         [u](pmsd::SimulationInput& in) {
             in.iontophoresis = 1;
             in.charge = 1;
             in.potential = u / 37.41559019739149;  // F/RT in 1/V
             in.iontoTime = {1, 4, 24};             // the current starts after an hour
         },
         [](pmsd::SimulationState&) {}, unbound, drifting},
        {"two layers of one resistance: a chain through the interface",
         [](pmsd::SimulationInput& in) {
             in.skinLayers = 0;
             in.modelType = 0;
             in.dermalDepth = 2 * in.thickness1;  // the same node spacing in both layers
         },
         [](pmsd::SimulationState&) {}, heldChain(2 * kMesh - 1), heldChain(2 * kMesh - 1)},
        {"a dissolved matrix of the skin's spacing and diffusivity",
         [](pmsd::SimulationInput& in) {
             in.formulation = 1;
             in.modelType = 3;
         },
         // The matrix's back node mirrors its neighbour: with the N + 1 matrix nodes and the
         // N − 1 skin nodes, a chain of M = 2N nodes held at one end only, 4/h²·cos²(π/(4M)).
         [](pmsd::SimulationState&) {}, 4 * kN2 * std::pow(std::cos(pi / (8.0 * kMesh)), 2),
         4 * kN2 * std::pow(std::cos(pi / (8.0 * kMesh)), 2)},
        {"a vehicle as small as the skin's mirror node",
         [](pmsd::SimulationInput& in) {
             in.formulation = 3;
             in.modelType = 7;
             // The vehicle's node, with Area·L/V = 2·Kds/h, mirrors skin node 2: the vehicle and
             // the N − 1 skin nodes make a chain of N nodes held at one end only.
             in.vehicleVolume = in.doses[0].size * in.thickness1 / (2.0 * kMesh);
         },
         [](pmsd::SimulationState&) {}, 4 * kN2 * std::pow(std::cos(pi / (4.0 * kMesh)), 2),
         4 * kN2 * std::pow(std::cos(pi / (4.0 * kMesh)), 2)},
    };
    const double interval = rungeKuttaInterval();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pmsd::SimulationInput in = membraneInput();
        row.input(in);
        pmsd::SimulationState st = startOf(in);
        row.state(st);
        EXPECT_NEAR(boundaryTau(st, pmsd::BoundReach::Now) * row.largest / interval, 1.0, 2e-4);
        EXPECT_NEAR(boundaryTau(st, pmsd::BoundReach::Any) * row.largestAny / interval, 1.0, 2e-4);
    }
}

// A drug-dissolved matrix on a skin: the step a state allows names the part whose mode would grow.
TEST(StepBound, NamesThePartThatNeedsTheShorterStep)
{
    pmsd::SimulationInput in = membraneInput();
    in.formulation = 1;
    in.modelType = 3;
    in.matrixDiffusivity = 5e-9;  // ten times the skin's Dsc
    const pmsd::SimulationState st = startOf(in);
    pmsd::BoundPlace where{2, 2};
    EXPECT_FALSE(pmsd::stepIsStable(st, 2.0 / (4 * kN2), pmsd::BoundReach::Now, &where));
    EXPECT_EQ(where.species, 0);
    EXPECT_EQ(where.part, -1);
}

}  // namespace

namespace {

// Two layers: the viable skin faster than the stratum corneum, partitioned at the interface.
// The cheap row-sum test must never pass a step the exact one refuses, and must pass steps
// close to the exact bound, so that runs that watch the bound seldom need the exact test.
TEST(StepBound, RowSumsOfTwoLayersPassStepsNearTheExactBound)
{
    for (int mesh : {10, 20, 40, 50})
        for (double ksc : {0.2, 1.0, 5.0, 50.0})
            for (double dvs : {5e-10, 5e-9, 5e-8, 5e-7}) {
                SCOPED_TRACE("mesh " + std::to_string(mesh) + ", Ksc " + std::to_string(ksc) + ", Dvs "
                             + std::to_string(dvs));
                pmsd::SimulationInput in = membraneInput();
                in.skinLayers = 0;
                in.modelType = 0;
                in.meshCount = mesh;
                in.ksc = ksc;
                in.dvs = dvs;
                const pmsd::SimulationState st = startOf(in);
                const double exact = boundaryTau(st, pmsd::BoundReach::Any);
                const double sums = boundaryTau(st, pmsd::BoundReach::Any, pmsd::rowSumsShowStable);
                EXPECT_LE(sums, exact);
                EXPECT_GE(sums, 0.75 * exact);
            }
}

}  // namespace

namespace {

// A compartment that nothing feeds never holds drug, however fast its rates: at the 6 s step
// its rate of 1e5 per s must not count, while the same rate of a compartment that is fed does.
// Each condition of feeding is taken away in a row of its own.
TEST(StepBound, ARateOfACompartmentThatNothingFeedsDoesNotCount)
{
    struct FeedRow {
        const char* what;
        pmsd::CompartmentParams body;  // of drug A
        int pkPdModel;                 // 1: an effect compartment of K1e, Ke0 = 1e5 per s
        double k1e;
        int effectiveDrug;
        bool fed;
    };
    constexpr double kFast = 1e5;
    const FeedRow rows[] = {
        {"third compartment fed by K13", {1, 0, 1, 0.01, 0, 0, 1e-6, kFast}, 0, 0, 0, true},
        {"third compartment, K13 = 0", {1, 0, 1, 0.01, 0, 0, 0, kFast}, 0, 0, 0, false},
        {"third compartment, V1 = 0", {0, 0, 1, 0.01, 0, 0, 1e-6, kFast}, 0, 0, 0, false},
        {"second compartment fed by K12", {1, 1, 0, 0.01, 1e-6, kFast, 0, 0}, 0, 0, 0, true},
        {"second compartment, K12 = 0", {1, 1, 0, 0.01, 0, kFast, 0, 0}, 0, 0, 0, false},
        {"second compartment, V1 = 0", {0, 1, 0, 0.01, 1e-6, kFast, 0, 0}, 0, 0, 0, false},
        {"effect compartment fed by K1e", {1, 0, 0, 0.01, 0, 0, 0, 0}, 1, 1e-6, 0, true},
        {"effect compartment, K1e = 0", {1, 0, 0, 0.01, 0, 0, 0, 0}, 1, 0, 0, false},
        {"effect compartment, V1 of its drug = 0", {0, 0, 0, 0.01, 0, 0, 0, 0}, 1, 1e-6, 0, false},
        {"effect compartment driven by drug B, not formed", {1, 0, 0, 0.01, 0, 0, 0, 0}, 1, 1e-6, 1, false},
    };
    for (const FeedRow& row : rows) {
        SCOPED_TRACE(row.what);
        pmsd::SimulationInput in = membraneInput();
        in.compartments[0] = row.body;
        in.compartments[1] = {1, 0, 0, 0.01, 0, 0, 0, 0};
        if (row.pkPdModel != 0) {
            in.pharmacodynamics = 1;
            in.pkPdModel = row.pkPdModel;
            in.k1e = row.k1e;
            in.ke0 = kFast;
            in.effectiveDrug = row.effectiveDrug;
        }
        const pmsd::SimulationState st = startOf(in);
        const double sixSeconds = 6.0 * in.dsc / (in.thickness1 * in.thickness1);
        for (pmsd::BoundReach reach : {pmsd::BoundReach::Now, pmsd::BoundReach::Any})
            EXPECT_EQ(pmsd::stepIsStable(st, sixSeconds, reach), !row.fed);
    }
}

}  // namespace
