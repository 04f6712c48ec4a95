// Input rate and fraction absorbed of a transdermal dose by stepwise deconvolution of
// blood concentrations with the intravenous unit impulse response (the work of dllDECNV).
#pragma once

#include <array>
#include <filesystem>
#include <vector>

namespace pmsd {

/// Observed points 0..N (t [h], C [mcg/mL]); the display unit index of blood concentration
/// (0 mg/mL .. 3 pg/mL); p = A, alpha, B, beta, C, gamma of the intravenous response (A, B, C
/// in that unit, rates in 1/h), the intravenous dose [mg] and the transdermal dose [mg].
struct DeconvolutionInput {
    std::vector<double> t;
    std::vector<double> c;
    int unit = 1;
    std::array<double, 8> p{};
};

/// Grid time [h], unit impulse response [mcg/mL], interpolated concentration [mcg/mL] and
/// cumulative fraction of the transdermal dose absorbed [%].
struct DeconvolutionRow {
    double time = 0;
    double response = 0;
    double concentration = 0;
    double fractionAbsorbed = 0;
};

/// The rows on a regular grid from 0 to the last time with at least 73 points. Empty when
/// the data cannot be analysed: fewer than two points after time index 0, a last time below 1 h or above
/// the longest grid, a zero dose or response at time 0, or results that are not finite.
std::vector<DeconvolutionRow> computeDeconvolution(const DeconvolutionInput& input);

/// Reads "deconv.txt" in `folder` and appends the row count and the rows; data that cannot
/// be analysed append the count 0 and one row of zeros (the program always reads one row).
/// False when the file could not be read whole (nothing is appended) or the append failed.
bool runDeconvolution(const std::filesystem::path& folder);

}  // namespace pmsd
