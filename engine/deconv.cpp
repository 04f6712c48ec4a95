/*
 * Turns observed blood concentrations into the input rate and cumulative fraction absorbed of a
 * transdermal dose. computeDeconvolution lays a regular time grid and evaluates the
 * three-exponential intravenous response on it. It interpolates the observations onto the grid
 * with a cubic spline, then solves the discrete convolution one step at a time, each step removing
 * the input of all earlier steps. runDeconvolution reads the exchange file, calls it and appends
 * the rows.
 */
#include "deconv.h"

#include "numutil.h"
#include "workfile.h"

#include <cmath>

namespace pmsd {

namespace {

constexpr int kMinimumGrid = 73;
// The step-by-step convolution costs G^2; 10000 h gives at most 10001 grid points.
constexpr double kLongestTime = 10000.0;
// buildSpline takes slopes above 9.9e29 as "natural end".
constexpr double kNaturalEnd = 1e30;

// Adds the whole hours of the last time until the grid reaches 73 points: 24 h gives 25, 49, then
// 73 points, and 100 h gives 101 at once; the caller keeps lastTime at least 1, so the loop ends.
int gridSize(double lastTime)
{
    const int whole = static_cast<int>(lastTime);
    int size = whole + 1;
    while (size < kMinimumGrid)
        size += whole;
    return size;
}

bool allFinite(const std::vector<DeconvolutionRow>& rows)
{
    for (const DeconvolutionRow& row : rows) {
        if (!std::isfinite(row.time) || !std::isfinite(row.response) || !std::isfinite(row.concentration)
            || !std::isfinite(row.fractionAbsorbed))
            return false;
    }
    return true;
}

}  // namespace

std::vector<DeconvolutionRow> computeDeconvolution(const DeconvolutionInput& input)
{
    // Points beyond the shorter of t and c are ignored; last is the final usable index.
    const int last = static_cast<int>(std::min(input.t.size(), input.c.size())) - 1;
    const auto& p = input.p;
    if (last < 2)
        return {};
    const double lastTime = input.t[static_cast<std::size_t>(last)];
    // The negated tests also reject NaN; p[6] and p[7] are divisors below.
    if (!(lastTime >= 1.0 && lastTime <= kLongestTime) || !(p[6] > 0) || !(p[7] > 0))
        return {};

    const int g = gridSize(lastTime);
    const double step = lastTime / (g - 1);
    // Brings the response to mcg/mL: unit 0 gives 1000, unit 1 gives 1, unit 3 gives 1e-6.
    const double unitFactor = std::pow(10.0, 3.0 - 3.0 * input.unit);
    Vector time = allocVector(1, g);
    Vector response = allocVector(1, g);
    for (int i = 1; i <= g; ++i) {
        time[i] = (i - 1) * step;
        response[i] =
            (p[4] * std::exp(-p[5] * time[i]) + p[2] * std::exp(-p[3] * time[i]) + p[0] * std::exp(-p[1] * time[i]))
            * unitFactor;
    }

    // The spline runs through points 1..N; the point at index 0 takes no part.
    Vector x = allocVector(1, last);
    Vector y = allocVector(1, last);
    for (int i = 1; i <= last; ++i) {
        x[i] = input.t[static_cast<std::size_t>(i)];
        y[i] = input.c[static_cast<std::size_t>(i)];
    }
    Vector y2 = allocVector(1, last);
    buildSpline(x, y, last, kNaturalEnd, 0.0, y2);
    Vector conc = allocVector(1, g);
    // Concentration at time 0 is held at 0 and negative spline values are clipped, so the input
    // starts from an empty body.
    conc[1] = 0;
    for (int i = 2; i <= g; ++i) {
        const double value = evaluateSpline(x, y, y2, last, time[i]);
        conc[i] = value < 0 ? 0.0 : value;
    }

    // Mean response over each step per mcg of intravenous dose.
    Vector weight = allocVector(1, g);
    for (int i = 1; i <= g - 1; ++i)
        weight[i] = (response[i] + response[i + 1]) * 0.5 / (p[6] * 1000.0);
    if (weight[1] == 0)
        return {};
    Vector rate = allocVector(1, g);
    for (int i = 1; i <= g - 1; ++i) {
        double earlier = 0;
        for (int j = 1; j <= i - 1; ++j)
            earlier += rate[j] * weight[i - j + 1] * (time[j + 1] - time[j]);
        // Each earlier step's input times the response lagged by the gap is removed from the
        // concentration at the step's end; the rest, over the first weight and the step length, is
        // the input rate in mcg/h.
        rate[i] = (conc[i + 1] - earlier) / weight[1] / (time[i + 1] - time[i]);
    }

    std::vector<DeconvolutionRow> rows(static_cast<std::size_t>(g));
    double fraction = 0;
    for (int i = 1; i <= g; ++i) {
        if (i > 1) {
            const double positive = rate[i - 1] < 0 ? 0.0 : rate[i - 1];
            // Negative rates count as no input; 50 mcg absorbed against a 1 mg (1000 mcg) dose
            // adds 5%.
            fraction += (time[i] - time[i - 1]) * positive * 100.0 / (p[7] * 1000.0);
        }
        rows[static_cast<std::size_t>(i - 1)] = {time[i], response[i], conc[i], fraction};
    }
    if (!allFinite(rows))
        return {};
    return rows;
}

bool runDeconvolution(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "deconv.txt";
    WorkFileReader reader(path);
    int last = 0;
    DeconvolutionInput input;
    reader.readLine(last, input.unit);
    if (!reader.readPairs(last, input.t, input.c))
        return false;
    for (double& value : input.p)
        value = reader.readDouble();
    if (!reader.ok())
        return false;
    const std::vector<DeconvolutionRow> rows = computeDeconvolution(input);
    WorkFileAppender appender(path);
    appender.writeLine(static_cast<int>(rows.size()));
    for (const DeconvolutionRow& row : rows)
        appender.writeLine(row.time, row.response, row.concentration, row.fractionAbsorbed);
    if (rows.empty())
        appender.writeLine(0.0, 0.0, 0.0, 0.0);
    return appender.close();
}

}  // namespace pmsd
