// Steady-state flux and lag time by straight lines through windows of cumulative amounts
// permeated (the work of dllQLINREG).
#pragma once

#include <filesystem>
#include <vector>

namespace pmsd {

/// One window's line: slope [mcg/cm2/h] (the flux), intercept [mcg/cm2], lag time
/// -intercept/slope [h] and r^2. A window whose line is not defined is all zeros.
struct RegressionRow {
    double slope = 0;
    double intercept = 0;
    double lagTime = 0;
    double rSquared = 0;
};

/// The rows to report and the window named in the file's last line. No rows means that no
/// window could be formed or none qualified; `points` then keeps the window length asked for.
struct RegressionResult {
    std::vector<RegressionRow> rows;
    int start = 0;
    int points = 0;
};

/// Manual mode: every window of `points` consecutive points, in order of start. Automatic
/// mode: the one window of at least three points (never all of them) whose r^2 passes the
/// threshold and whose membrane time-lag curve best follows the data; the threshold starts
/// at 0.999 and falls by 0.001 per pass until some window qualifies. `thicknessSC` [cm];
/// t [h] and q [mcg/cm2] hold points 0..N.
RegressionResult computeSteadyStateRegression(bool automatic, int points, double thicknessSC,
                                              const std::vector<double>& t, const std::vector<double>& q);

/// Reads "skinperm1.txt" (mode 0) or "skinperm2.txt" (any other mode) in `folder` and
/// appends the count, the rows and the reported window. False when the file could not be
/// read whole (nothing is appended) or the append failed.
bool runSteadyStateRegression(const std::filesystem::path& folder, int mode);

}  // namespace pmsd
