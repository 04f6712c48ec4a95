// A writer of working model files (format 610) for engine tests, in the program's layout.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fixture {

struct Dose {
    double apply = 0, remove = 24, size = 20;
};

struct Compartments {
    double v1 = 100000, v2 = 0, v3 = 0;                     // mL (unit 1)
    double k10 = 2e-5, k12 = 0, k21 = 0, k13 = 0, k31 = 0;  // 1/s (unit 2)
};

/// @brief Every item of the simulation section, starting from the program's defaults.
/// Lengths are written in cm (unit 0), concentrations in mcg/mL (unit 2).
struct ModelCase {
    std::string comment = "PERM-SIM(R) Version 6.1";
    int formulation = 0, skinLayers = 0;
    int binding = 0, metabolism = 0, iontophoresis = 0, pharmacodynamics = 0;
    double calcLength = 48;
    int timeUnit = 0;
    std::vector<Dose> doses{Dose{}};
    double matrixThickness = 0.005, matrixDiffusivity = 1e-10, matrixPartition = 1;
    double initialConc = 10000, solubility = 10000, loadingRatio = 2;
    int dissolutionControlled = 0;
    double dissolutionRate = 0, vehicleVolume = 0.01;
    int condition = 0;  // 0 in vivo, 1 in vitro
    double thickness1 = 0.002, dermalDepth = 0.02;
    int clearance = 0;
    double subcutDepth = 0.05, absorptionRate = 0.01;
    double dsc = 5e-11, dvs = 5e-8, ksc = 5, surfaceConc = 10000, initialSkinConc = 0;
    int surfaceConcVaries = 0;
    double surfaceConcStep = 30;
    std::vector<double> surfaceConcRatio = std::vector<double>(49, 1.0);
    std::array<Compartments, 3> body{};
    // Scheme, then Psc, Qsc, Pvs, Qvs, Ksc, nSc, Kvs, nVs of A; B and C per index.
    std::array<int, 3> bindingScheme{};
    std::array<std::array<double, 8>, 3> bindingConst{};
    int kinetics = 0, hasDrugC = 0;
    double vmaxAB = 0, kmAB = 0, vmaxBC = 0, kmBC = 0, rateAB = 0, rateBC = 0, enzymeDecay = 0;
    int enzymeDistribution = 0;
    double maxActivityDepth = 0.01;
    int inhibition = 0;
    double inhibitorConc = 0, inhibitionConst = 0;
    std::array<double, 2> metaboliteDsc{5e-11, 5e-11}, metaboliteDvs{5e-8, 5e-8}, metaboliteKsc{5, 5};
    std::array<double, 3> iontoTime{0, 4, 24};  // h
    double potential = 1;
    int potentialMode = 0;
    double charge = 1, pecletSc = 0, pecletVs = 0;
    int effectiveDrug = 0, pkPdModel = 1, equation = 2;
    std::string effectUnit = "%";
    double slope = 1, e0 = 0, emax = 100, ec50 = 50, hill = 1;
    double k1e = 0, ke0 = 0, kin = 0, kout = 0, ic50 = 0;
    int meshCount = 10;
    double outputInterval = 3600;
    // Unit indices written after the values: lengths of the matrix, L, dermal and subcutaneous
    // depth; concentrations initial, solubility, surface, initial in skin; volumes and rate
    // constants of A and of the metabolites; the three iontophoresis times.
    std::array<int, 4> lengthUnits{0, 0, 0, 0};
    std::array<int, 4> concUnits{2, 2, 2, 2};
    std::array<int, 2> volumeUnits{1, 1}, rateUnits{2, 2};
    std::array<int, 3> iontoUnits{0, 0, 0};
};

/// The model type the program keeps with the formulation and the layer count.
inline int modelType(const ModelCase& c) { return 2 * c.formulation + c.skinLayers; }

/// The whole file as the program writes it before a run (CR LF line ends, no results).
std::string modelFileText(const ModelCase& c);

/// Writes modelFileText(c) to `path`.
void writeModelFile(const std::filesystem::path& path, const ModelCase& c);

}  // namespace fixture

namespace fixture {

/// @brief The results block that a run appended, line by line.
struct Results {
    bool ok = false;  // the file starts with the case as written and the block is complete
    std::vector<std::array<double, 9>> timeCourse;             // R1 per output time
    std::vector<std::vector<std::array<double, 7>>> profiles;  // R2 [time][node]
    std::array<double, 7> maxima{}, profileMaxima{};           // R3, R4
    std::array<double, 2> effectMaxima{};                      // R5
    std::array<std::array<double, 3>, 3> peaks{};              // R6: Tmax, Cmax, AUC per drug
    std::vector<std::array<double, 3>> cumAuc;                 // R7

    double time(int j) const { return timeCourse[static_cast<std::size_t>(j)][0]; }
    double amountA(int j) const { return timeCourse[static_cast<std::size_t>(j)][1]; }
    double bloodA(int j) const { return timeCourse[static_cast<std::size_t>(j)][2]; }
};

/// Reads the block appended after the case `c` in `path`.
Results readResults(const std::filesystem::path& path, const ModelCase& c);

/// Output times of a run of `c`.
int outputCount(const ModelCase& c);

}  // namespace fixture
