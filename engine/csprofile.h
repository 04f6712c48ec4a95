// Time profile of the drug concentration at the skin surface, relative to its initial
// value, from the cumulative amount permeated in vitro (the work of dllIVCs).
#pragma once

#include <filesystem>
#include <vector>

namespace pmsd {

/// One grid point: time [h] and surface concentration over its initial value [-].
struct SurfaceProfilePoint {
    double time = 0;
    double ratio = 1;
};

/// The profile on a 10-minute grid from 0 to the last time: 1 up to the interval of the
/// highest flux, then the exponential decline fitted to the later fluxes, never above 1.
/// t [h] and q [mcg/cm2] hold points 0..N. Without a measurable decline (the highest flux
/// in the last interval, no positive flux after it) the profile stays at 1. Empty when the
/// data cannot be analysed: fewer than three points, times not increasing, before 0 or beyond
/// the longest grid, values that are not finite.
std::vector<SurfaceProfilePoint> computeSurfaceProfile(const std::vector<double>& t, const std::vector<double>& q);

/// Reads "skinperm3.txt" in `folder` and appends the last grid index and the profile; data
/// that cannot be analysed append the index 0 and the single point 0, kNotAnalysed.
/// False when the file could not be read whole (nothing is appended) or the append failed.
bool runSurfaceProfile(const std::filesystem::path& folder);

}  // namespace pmsd
