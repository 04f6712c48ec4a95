/*
 * Computes the cumulative AUC of an observed concentration course. runCumulativeAuc reads the time
 * and concentration pairs, passes them to computeCumulativeAuc, and appends one value per point to
 * the same work file.
 */
#include "auc.h"

#include "workfile.h"

#include <algorithm>
#include <cmath>

namespace pmsd {

namespace {

// Only the first `count` points are checked. Equal successive times pass and add a zero-width
// interval.
bool isAnalysable(const std::vector<double>& t, const std::vector<double>& c, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(t[i]) || !std::isfinite(c[i]) || c[i] < 0)
            return false;
        if (i == 0 ? t[i] < 0 : t[i] < t[i - 1])
            return false;
    }
    return true;
}

}  // namespace

std::vector<double> computeCumulativeAuc(const std::vector<double>& t, const std::vector<double>& c)
{
    const std::size_t count = std::min(t.size(), c.size());
    std::vector<double> auc(count, 0.0);
    if (count == 0 || !isAnalysable(t, c, count))
        return {};
    // Triangle from the origin: t0 = 2 and c0 = 3 give 3.
    const double initial = c[0] * t[0] * 0.5;
    double running = 0;
    bool finite = std::isfinite(initial);
    auc[0] = initial;
    for (std::size_t i = 1; i < count; ++i) {
        const double dt = t[i] - t[i - 1];
        // The log trapezoid is used only for a strictly falling pair of nonzero concentrations,
        // which keeps log(0) and a division by log 1 = 0 out. Example: 4 to 2 over 1 h gives (2 -
        // 4) / ln 0.5 ≈ 2.885.
        const bool falling = c[i - 1] != 0 && c[i - 1] > c[i] && c[i] != 0;
        running += falling ? dt * (c[i] - c[i - 1]) / std::log(c[i] / c[i - 1]) : dt * (c[i - 1] + c[i]) * 0.5;
        auc[i] = initial + running;
        finite = finite && std::isfinite(auc[i]);
    }
    if (!finite)
        return {};
    return auc;
}

bool runCumulativeAuc(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "pkauc.txt";
    WorkFileReader reader(path);
    const int last = reader.readInt();
    std::vector<double> t;
    std::vector<double> c;
    if (!reader.readPairs(last, t, c))
        return false;
    std::vector<double> auc = computeCumulativeAuc(t, c);
    if (auc.empty())
        auc.assign(t.size(), kNotAnalysed);
    // The program shows the area of an interval as the difference of two of these values.
    WorkFileAppender appender(path);
    for (double value : auc)
        appender.writeLine(RoundTrip{value});
    return appender.close();
}

}  // namespace pmsd
