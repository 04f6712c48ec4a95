/*
 * Derives the surface-concentration ratio over time from cumulative permeated amounts. Interval
 * fluxes are found first, then the interval of the highest flux. The later fluxes, scaled by that
 * peak, are fitted with an exponential line, and the fit is sampled on a 10-minute grid.
 * runSurfaceProfile reads the pairs from skinperm3.txt and appends the grid.
 */
#include "csprofile.h"

#include "numutil.h"
#include "workfile.h"

#include <cmath>

namespace pmsd {

namespace {

constexpr double kGridStep = 1.0 / 6.0;  // 10 minutes in hours
// 10000 h give 60000 grid points at most.
constexpr double kLongestTime = 10000.0;

bool isAnalysable(const std::vector<double>& t, const std::vector<double>& q)
{
    // At least three points are needed so that at least two fluxes exist, and q must cover every
    // time.
    if (t.size() < 3 || q.size() < t.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!std::isfinite(t[i]) || !std::isfinite(q[i]))
            return false;
        // Times must rise strictly, since each flux divides by a time difference.
        if (i > 0 && !(t[i] > t[i - 1]))
            return false;
    }
    return t.front() >= 0 && t.back() <= kLongestTime;
}

}  // namespace

std::vector<SurfaceProfilePoint> computeSurfaceProfile(const std::vector<double>& t, const std::vector<double>& q)
{
    if (!isAnalysable(t, q))
        return {};
    const int last = static_cast<int>(t.size()) - 1;
    Vector mid = allocVector(1, last);
    Vector flux = allocVector(1, last);
    for (int i = 1; i <= last; ++i) {
        const auto cur = static_cast<std::size_t>(i);
        // Fluxes are 1-based, one per interval. Example: t = 0, 1, 3 and q = 0, 2, 4 give fluxes 2
        // and 1 at midpoints 0.5 and 2.
        mid[i] = (t[cur - 1] + t[cur]) * 0.5;
        flux[i] = (q[cur] - q[cur - 1]) / (t[cur] - t[cur - 1]);
    }
    // The first interval of the highest flux; the last interval when none is positive.
    double highest = 0;
    int peak = last;
    for (int i = 1; i <= last; ++i) {
        if (flux[i] > highest) {
            highest = flux[i];
            peak = i;
        }
    }
    // Up to and including the peak the flux reads 1, which is highest / highest, so the fit from
    // the peak starts at the normalised peak.
    for (int i = 1; i <= peak; ++i)
        flux[i] = 1;
    double amplitude = 0;
    double decline = 0;
    bool declines = false;
    // A decline is fitted only when an interval follows the peak and some flux is positive.
    if (peak < last && highest > 0) {
        for (int i = peak + 1; i <= last; ++i)
            flux[i] /= highest;
        exponentialLine(mid, flux, last, peak, last, amplitude, decline);
        declines = std::isfinite(amplitude) && std::isfinite(decline);
    }

    // Truncation: a last time of 3.05 h gives index 18, so the grid ends at 3 h.
    const int gridLast = static_cast<int>(6.0 * t.back());
    std::vector<SurfaceProfilePoint> profile(static_cast<std::size_t>(gridLast + 1));
    for (int i = 0; i <= gridLast; ++i)
        profile[static_cast<std::size_t>(i)].time = i * kGridStep;
    // Grid point nearest the peak's midpoint, the earlier one on a tie.
    const double peakTime = mid[peak];
    int peakIndex = 0;
    // Looks for the first pair of grid points that brackets the peak time. When none does,
    // peakIndex stays 0.
    for (int i = 0; i < gridLast; ++i) {
        const double before = profile[static_cast<std::size_t>(i)].time;
        const double after = profile[static_cast<std::size_t>(i + 1)].time;
        if ((peakTime - after) * (peakTime - before) <= 0) {
            peakIndex = std::fabs(peakTime - after) < std::fabs(peakTime - before) ? i + 1 : i;
            break;
        }
    }
    // Points after the peak take the fitted curve, capped at 1. Without a finite fit every point
    // keeps its default ratio 1.
    for (int i = peakIndex + 1; i <= gridLast && declines; ++i) {
        SurfaceProfilePoint& point = profile[static_cast<std::size_t>(i)];
        const double value = amplitude * std::exp(-decline * point.time);
        point.ratio = value > 1 ? 1.0 : value;
    }
    return profile;
}

bool runSurfaceProfile(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "skinperm3.txt";
    WorkFileReader reader(path);
    const int last = reader.readInt();
    std::vector<double> t;
    std::vector<double> q;
    if (!reader.readPairs(last, t, q))
        return false;
    std::vector<SurfaceProfilePoint> profile = computeSurfaceProfile(t, q);
    if (profile.empty())
        profile.push_back({0.0, kNotAnalysed});
    WorkFileAppender appender(path);
    // The last grid index is written before the points.
    appender.writeLine(static_cast<int>(profile.size()) - 1);
    for (const SurfaceProfilePoint& point : profile)
        appender.writeLine(point.time, point.ratio);
    return appender.close();
}

}  // namespace pmsd
