// The simulation's state block: switches, derived constants, meshes and state vectors.
#pragma once

#include "pmsd600.h"
#include "siminput.h"

#include <array>
#include <cmath>
#include <vector>

namespace pmsd {

/// @brief One state vector over nodes 1..N+1 with its rates and Runge-Kutta-Gill carries.
/// Element 0 is not a node: layer 1 of drug A keeps there the skin time τ at which the rates are
/// taken, which the run sets from its clock; elsewhere it stays 0.
struct Field {
    std::vector<double> value, rate, carry;
    // Freundlich binding: free plus bound concentration of the interior nodes 2..N, which the
    // stages advance in place of `value` there; empty otherwise.
    std::vector<double> total;

    void reset(int size)
    {
        value.assign(static_cast<std::size_t>(size), 0.0);
        rate.assign(static_cast<std::size_t>(size), 0.0);
        carry.assign(static_cast<std::size_t>(size), 0.0);
        total.clear();
    }
};

/// One scalar state (a body compartment or the effect) with its rate and carry.
struct Scalar {
    double value = 0, rate = 0, carry = 0;
};

/// Binding of one drug in one layer. Langmuir binding divides the skin rate by the binding
/// factor. A Freundlich isotherm has no usable factor where the drug has not arrived (for
/// n < 1 none at all), so its layer carries the free plus bound drug on its interior nodes
/// instead: the stages advance that total and the free concentration follows from it.
struct LayerBinding {
    int scheme = 0;  // 0 Langmuir, 1 Freundlich
    double p = 0;    // Langmuir capacity term
    double q = 0;    // Langmuir affinity, already multiplied by Cs
    double k = 0;    // Freundlich constant
    double n = 0;    // Freundlich exponent

    /// Freundlich binding that binds anything (K and n positive; the pages allow no negatives).
    bool carriesTotal() const { return scheme == 1 && k > 0.0 && n > 0.0; }

    /// Free plus bound concentration of the free concentration `c` >= 0.
    double total(double c) const { return c + k * std::pow(c, n); }

    /// The free concentration whose total is `total`, starting from the estimate `guess`. A
    /// total that is not positive is returned as it is, for the step control to see.
    double freeOf(double total, double guess) const;
};

/// Runge-Kutta-Gill coefficients, used exactly as these decimals.
inline constexpr double kGillA[4] = {0.5, 0.29289322, 1.70710678, 0.16666667};
inline constexpr double kGillB[4] = {1.0, 0.29289322, 1.70710678, 0.33333333};
inline constexpr double kGillC[4] = {0.5, 0.29289322, 1.70710678, 0.5};

/// One Runge-Kutta-Gill stage for one state value.
inline void updateGillStage(double rate, double& value, double& carry, double a, double b, double c, double step)
{
    const double k = step * rate;
    const double r = a * k - b * carry;
    value += r;
    carry += 3.0 * r - c * k;
}

/// @brief The state of one simulation call. Concentrations are dimensionless (c = C/Cs),
/// depths are ξ = x/L and skin time is τ = Dsc·t/L²; body states are in mcg/mL and seconds.
struct SimulationState {
    SimulationInput in;

    // Switches.
    int n = 0;  // MeshCount: intervals per layer
    bool oneLayer = false;
    int formulation = 0;
    bool binding = false, metabolism = false, iontophoresis = false, pharmacodynamics = false;
    bool drugCActive = false;
    int speciesCount = 1;
    bool dissolutionControl = false;  // dispersed matrix whose dissolution sets the supply
    bool movingFront = false;         // dispersed matrix without dissolution control
    bool clearance = false;           // blood uptake at the dermal depth
    bool inVitro = false;             // a diffusion cell: the skin over a sink, no body

    // Geometry and scales.
    double l = 0, h = 0, dd = 0, lm = 0, dsc = 0, cs = 0;
    double h1 = 0, h2 = 0, hm = 0;
    double tauToHours = 0;  // L²/(Dsc·3600)

    // Run parameters.
    double matrixDiffRatio = 0;
    std::array<double, 3> layer1DiffRatio{}, layer2DiffRatio{}, interfacePartition{};
    double absorptionRate = 0;  // dimensionless; in.absorptionRate holds 1/s
    double dissolutionRate = 0;
    double enzymeDecay = 0;
    // Blood uptake is a sink of one strength whatever the mesh: the rate absorptionRate on a
    // band of a tenth of the layer that holds it, lumped at the node of its depth on the run's
    // mesh (the shallower node between two), never at the surface or the sink.
    int uptakeNode = 0;
    double uptakeWidth = 0;  // ξ: the band, a tenth of the layer
    double uptakeRate = 0;   // per τ at uptakeNode: absorptionRate·uptakeWidth over the node spacing
    std::vector<double> enzymeRateAB, enzymeRateBC;
    double kmScaleAB = 0, kmScaleBC = 0;
    double inhibitionOnConc = 0, inhibitionOnConst = 0;
    double driftFull = 0;
    double loadingConc = 0;
    double surfaceRatio = 1.0;
    std::array<std::array<LayerBinding, 2>, 3> layerBinding{};  // [species][layer 0 SC, 1 VS]

    // Loop values of the current application.
    double applicationDuration = 0;
    double applicationArea = 0;
    double nominalStep = 6.0;
    double restartStep = 0;
    double restartLimit = 0;  // the step the last restart halved to; 0 before any restart
    double hoursNow = 0;
    double frontPosition = 0, frontVelocity = 0, frontCarry = 0;
    double frontMesh = 0;  // hf = s/N
    // The undissolved drug lies beyond dissolvedDepth. The front starts at frontStart, 1 % of
    // the matrix, and waits there until the drug undissolved in front of it has dissolved.
    double dissolvedDepth = 0, frontStart = 0;
    double iontoCycle = 0;  // tb, fixed for the call once set
    double driftVelocity = 0, activePecletSc = 0, activePecletVs = 0;

    // States.
    std::array<Field, 3> layer1, layer2;
    Field matrix, matrixTotal;
    std::array<Scalar, 3> central, second, third;
    Scalar effect;
    std::array<double, 3> innerGradient{};
    std::array<double, 3> permeatedSum{};

    PmsdProgressCallback progressCallback = nullptr;
    PmsdTimeStepCallback timeStepCallback = nullptr;
};

}  // namespace pmsd
