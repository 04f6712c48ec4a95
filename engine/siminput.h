// The simulation section of the working model file, read and converted to engine units.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

namespace pmsd {

/// Body compartments of one drug: volumes in mL, rate constants in 1/s.
struct CompartmentParams {
    double v1 = 0, v2 = 0, v3 = 0;
    double k10 = 0, k12 = 0, k21 = 0, k13 = 0, k31 = 0;
};

/// Binding constants of one drug as read (the Langmuir q not yet scaled by Cs).
struct BindingInput {
    int scheme = 0;  // 0 Langmuir, 1 Freundlich
    double langmuirPsc = 0, langmuirQsc = 0, langmuirPvs = 0, langmuirQvs = 0;
    double freundlichKsc = 0, freundlichExpSc = 0, freundlichKvs = 0, freundlichExpVs = 0;
};

struct Dose {
    double applyTime = 0;   // h
    double removeTime = 0;  // h
    double size = 0;        // cm²
};

/// @brief Everything a simulation run takes from the working model file, in engine units:
/// lengths cm, concentrations mcg/mL, volumes mL, rate constants 1/s, diffusion cm²/s,
/// schedule and iontophoresis times h.
struct SimulationInput {
    int modelType = 0;
    int formulation = 0;  // 0 constant delivery, 1 dissolved matrix, 2 dispersed matrix, 3 vehicle
    int skinLayers = 0;   // 1 one-layer model
    int binding = 0, metabolism = 0, iontophoresis = 0, pharmacodynamics = 0;
    int condition = 0;  // 0 in vivo, 1 in vitro (a diffusion cell)

    double calcLength = 0;  // h
    int timeUnit = 0;
    std::vector<Dose> doses;
    std::vector<double> periodLength;  // h each application runs

    double matrixThickness = 0;
    double matrixDiffusivity = 0;
    double matrixPartition = 0;  // Kds
    double initialConc = 0;
    double solubility = 0;
    double loadingRatio = 0;
    int dissolutionControlled = 0;
    double dissolutionRate = 0;  // 1/s
    double vehicleVolume = 0;    // mL

    double thickness1 = 0;  // L
    double dermalDepth = 0;
    int clearance = 0;
    double subcutDepth = 0;
    double absorptionRate = 0;  // 1/s

    double dsc = 0, dvs = 0, ksc = 0;
    double surfaceConc = 0;  // Cs
    double initialSkinConc = 0;
    int surfaceConcVaries = 0;
    double surfaceConcStep = 0;  // min
    std::vector<double> surfaceConcRatio;

    std::array<CompartmentParams, 3> compartments;  // A, B, C
    std::array<BindingInput, 3> bindingInput;       // A, B, C

    int kinetics = 0;  // 0 Michaelis-Menten, otherwise first order
    double vmaxAB = 0, kmAB = 0, vmaxBC = 0, kmBC = 0;
    double rateAB = 0, rateBC = 0, enzymeDecay = 0;
    int enzymeDistribution = 0;
    double maxActivityDepth = 0;
    int inhibition = 0;
    double inhibitorConc = 0, inhibitionConst = 0;
    std::array<double, 2> metaboliteDsc{}, metaboliteDvs{}, metaboliteKsc{};  // B, C

    std::array<double, 3> iontoTime{};  // start, duration, cycle (h)
    double potential = 0;
    int potentialMode = 0;
    double charge = 0;
    double pecletSc = 0, pecletVs = 0;

    int effectiveDrug = 0, pkPdModel = 0, equation = 0;
    double slope = 0, e0 = 0, emax = 0, ec50 = 0, hill = 0;
    double k1e = 0, ke0 = 0, kin = 0, kout = 0, ic50 = 0;

    int meshCount = 0;
    double outputInterval = 0;  // s
};

/// Reads the header and the simulation section (S1 to S45) of `path` and converts the values.
/// False when the file is missing or ends early, a number is unreadable, or a count is out
/// of its range (doses, ratios, mesh); nothing may then be computed from it.
bool readSimulationInput(const std::filesystem::path& path, SimulationInput& in);

}  // namespace pmsd
