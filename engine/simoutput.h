// The output arrays of a simulation run and the results block appended to the model file.
#pragma once

#include "simstate.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace pmsd {

/// Depth profiles in the order of a results line: formulation A, then skin and viable skin
/// of A, B and C.
enum Profile { FormulationA, SkinA, ViableA, SkinB, ViableB, SkinC, ViableC, ProfileCount };

/// @brief Time courses (mcg/cm², mcg/mL, h), depth profiles (mcg/mL) and their maxima over
/// output times 0..J, superposed over the applications.
struct SimulationOutput {
    int count = 0;  // output times J + 1
    int nodes = 0;  // depth nodes N + 1
    std::vector<double> timePoints;
    std::array<std::vector<double>, 3> amount, bloodConc, cumAuc;
    std::vector<double> effectSiteConc, effectValues;
    std::vector<double> effectDeviation;  // indirect response: summed deviations from E0
    // [time][node][profile]. Only rows 0..profileRows-1 hold values: a row that no record
    // reached is written as zeros. Not cleared when sized, since a long run holds millions.
    std::unique_ptr<double[]> profiles;
    int profileRows = 0;
    bool profilesFinite = true;

    double maxTime = 0;
    std::array<double, 3> maxAmount{}, maxBlood{};
    double maxEffectSite = 0, maxEffect = 0;
    std::array<double, ProfileCount> maxProfile{};
    std::array<double, 3> tmax{}, cmax{}, aucTotal{};

    double& profile(int time, int node, int which) { return profiles[index(time, node, which)]; }
    double profile(int time, int node, int which) const { return profiles[index(time, node, which)]; }

private:
    std::size_t index(int time, int node, int which) const
    {
        return (static_cast<std::size_t>(time) * static_cast<std::size_t>(nodes) + static_cast<std::size_t>(node))
                   * ProfileCount
               + static_cast<std::size_t>(which);
    }
};

/// Raises `maximum` to `value` when `value` is at least the maximum.
inline void raiseMaximum(double& maximum, double value)
{
    if (value >= maximum)
        maximum = value;
}

/// Sizes and clears the arrays and sets output time 0 and the starting maxima.
void startOutput(const SimulationState& st, int count, SimulationOutput& out);

/// Takes the depth profiles of output time `time` from the state (first application only).
void recordProfiles(const SimulationState& st, int time, SimulationOutput& out);

/// The cumulative and total AUC of each drug by the trapezoid rule on the superposed curves.
void computeAuc(SimulationOutput& out);

/// True when every value that would be appended is finite.
bool outputIsFinite(const SimulationOutput& out);

/// Appends the results block to `path`, the total and cumulative AUC with every digit they
/// need and everything else with six; false when writing failed.
bool appendResults(const std::filesystem::path& path, const SimulationOutput& out);

}  // namespace pmsd
