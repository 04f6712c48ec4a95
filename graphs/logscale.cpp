/*
 * Picks the numbers of a logarithmic axis greedily, in priority order: the decades first, then the
 * two ends, then the inner ticks. Each candidate is rejected when its centre lies within one text
 * height of a number already taken. The order of the passes decides which number wins a clash, and
 * the closing sort by y restores top-to-bottom order.
 */
#include "logscale.h"

#include "primitives.h"

#include <algorithm>
#include <cmath>

std::vector<LogScaleNumber> LogScaleNumbers(std::span<const double> tickValues, double logMin, double logMax,
                                            double bottom, double height, double textHeight)
{
    std::vector<LogScaleNumber> taken;
    if (!(logMax > logMin) || !std::isfinite(logMax - logMin))
        return taken;
    const auto yOf = [&](double log) { return bottom - height * (log - logMin) / (logMax - logMin); };
    const auto take = [&](double value, double y, bool decade) {
        // Clashes are judged only against numbers taken earlier, so a tick value equal to a decade
        // drops out behind it.
        for (const LogScaleNumber& number : taken)
            if (std::abs(number.Y - y) < textHeight)
                return;
        taken.push_back({value, y, decade});
    };
    // A limit that is a power of ten within rounding counts as one.
    constexpr double kLogRounding = 1e-9;
    // For logMin -1.3 and logMax 2 this takes 100, 10, 1 and 0.1. A logMax of 1.9999999999 still
    // reaches 100.
    for (double k = std::floor(logMax + kLogRounding); k >= std::ceil(logMin - kLogRounding); --k)
        take(std::pow(10.0, k), yOf(k), true);
    const auto tick = [&](std::size_t i) { take(tickValues[i], yOf(SafeLog10(tickValues[i])), false); };
    if (!tickValues.empty()) {
        tick(tickValues.size() - 1);
        tick(0);
    }
    // With fewer than three tick values there are no inner ticks, and the loop does not run.
    for (std::size_t i = tickValues.size() >= 2 ? tickValues.size() - 2 : 0; i >= 1; --i)
        tick(i);
    std::sort(taken.begin(), taken.end(), [](const LogScaleNumber& a, const LogScaleNumber& b) { return a.Y < b.Y; });
    return taken;
}
