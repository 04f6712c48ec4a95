#include "regression.h"

#include "numutil.h"
#include "workfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace pmsd {

namespace {

// The membrane model keeps its own value of π so that scores match earlier releases.
constexpr double kPi = 3.1415926;
constexpr double kPiSquared = kPi * kPi;
constexpr double kTwoOverPiSquared = 2.0 / kPiSquared;
constexpr int kSeriesTerms = 1000;
// Lag time [h] and thickness [cm] give D = h^2 / (6 lag) in cm2/s.
constexpr double kSixHoursInSeconds = 21600.0;
constexpr double kFirstThreshold = 0.999;
constexpr double kThresholdStep = 0.001;

struct Window {
    int start = 0;
    int length = 0;
    RegressionRow row;
};

Window fitWindow(const Vector& x, const Vector& y, int start, int length)
{
    Window window;
    window.start = start;
    window.length = length;
    fitLine(window.row.slope, window.row.intercept, start, start + length - 1, x, y, window.row.rSquared, false);
    window.row.lagTime = -window.row.intercept / window.row.slope;
    return window;
}

bool isFinite(const RegressionRow& row)
{
    return std::isfinite(row.slope) && std::isfinite(row.intercept) && std::isfinite(row.lagTime)
           && std::isfinite(row.rSquared);
}

// Positive flux and lag with a defined r^2: the window can qualify at some threshold.
bool isEligible(const RegressionRow& row)
{
    return row.slope > 0 && row.lagTime > 0 && std::isfinite(row.rSquared) && std::isfinite(row.intercept);
}

// The membrane series of every point of a window: the sum over k = 1..1000 of
// cos(kπ)·(1 − exp(−a·k²))/k², term by term in that order, as earlier releases sum it (so
// that near-equal scores still order the windows as they did). Once exp(−a·k²) no longer
// changes 1 − exp(−a·k²) every later term is cos(kπ)/k² whatever a is: from there on no
// exponential is computed, and the points of the window take those terms together.
class MembraneSeries {
public:
    MembraneSeries()
    {
        for (int k = 1; k <= kSeriesTerms; ++k) {
            const double kk = double(k) * k;
            m_sign[static_cast<std::size_t>(k)] = std::cos(k * kPi);
            m_plain[static_cast<std::size_t>(k)] = m_sign[static_cast<std::size_t>(k)] / kk;
        }
    }

    // The series of points first..last (at most kBlock of them) at times t [h] for
    // diffusivity d [cm2/s] and thickness h [cm]; points whose amount is not positive are
    // left out (their series stays 0). Element i belongs to point first + i.
    const double* sums(double d, double h, const Vector& t, const Vector& q, int first, int last)
    {
        const int count = last - first + 1;
        int firstPlain = kSeriesTerms + 1;
        for (int i = 0; i < count; ++i) {
            const int j = first + i;
            m_sum[static_cast<std::size_t>(i)] = 0;
            m_plainFrom[static_cast<std::size_t>(i)] = kSeriesTerms + 1;
            if (!(q[j] > 0))
                continue;
            double series = 0;
            for (int k = 1; k <= kSeriesTerms; ++k) {
                const double kk = double(k) * k;
                const double decay = std::exp(-kPiSquared * 3600.0 * kk * d * t[j] / (h * h));
                if (std::isnan(decay)) {
                    series = decay;
                    break;
                }
                if (d * t[j] == 0.0)  // every term is 0
                    break;
                if (1.0 - decay == 1.0) {
                    m_plainFrom[static_cast<std::size_t>(i)] = k;
                    firstPlain = std::min(firstPlain, k);
                    break;
                }
                series += m_sign[static_cast<std::size_t>(k)] * (1.0 - decay) / kk;
            }
            m_sum[static_cast<std::size_t>(i)] = series;
        }
        // Adding 0 leaves a sum as it is, so every point takes every term from the first
        // plain one on, those before its own as 0.
        double* sum = m_sum.data();
        const int* from = m_plainFrom.data();
        for (int k = firstPlain; k <= kSeriesTerms; ++k) {
            const double term = m_plain[static_cast<std::size_t>(k)];
            for (int i = 0; i < kBlock; ++i)
                sum[i] += k >= from[i] ? term : 0.0;
        }
        return sum;
    }

    // Points whose series are summed together.
    static constexpr int kBlock = 8;

private:
    std::array<double, kSeriesTerms + 1> m_sign{};
    std::array<double, kSeriesTerms + 1> m_plain{};  // cos(kπ)/k²
    std::array<double, kBlock> m_sum{};
    std::array<int, kBlock> m_plainFrom{};  // first term without decay, per point
};

// Squared relative deviations of the data up to the window's last point from the
// time-lag curve of a membrane whose steady-state line is the window's own line. The sum only
// grows, so once it passes `bestScore` (not 0) the window can no longer be taken and the
// rest is left out, unless a later point could still make it not a number.
double scoreWindow(MembraneSeries& membrane, const Window& window, double thickness, const Vector& t, const Vector& q,
                   double latestTime, double bestScore)
{
    const double h = thickness;
    const double d = h * h / (kSixHoursInSeconds * window.row.lagTime);
    const double kc = window.row.slope * h / (3600.0 * d);
    const bool mayStop = bestScore != 0 && h > 0 && std::isfinite(d) && std::isfinite(kc * h)
                         && std::isfinite(window.row.slope * latestTime);
    const int last = window.start + window.length - 1;
    double score = 0;
    for (int first = 0; first <= last; first += MembraneSeries::kBlock) {
        const int blockLast = std::min(last, first + MembraneSeries::kBlock - 1);
        const double* series = membrane.sums(d, h, t, q, first, blockLast);
        for (int j = first; j <= blockLast; ++j) {
            if (!(q[j] > 0))
                continue;
            const double modelled = d * kc * 3600.0 * t[j] / h + kc * h * kTwoOverPiSquared * series[j - first];
            const double relative = (modelled - q[j]) / q[j];
            score += relative * relative;
        }
        if (mayStop && score > bestScore)
            return score;
    }
    return score;
}

RegressionResult manualRegression(int points, const Vector& t, const Vector& q, int last)
{
    RegressionResult result;
    result.points = points;
    if (last < 1 || points < 2 || points > last + 1)
        return result;
    for (int start = 0; start <= last - points + 1; ++start) {
        const Window window = fitWindow(t, q, start, points);
        result.rows.push_back(isFinite(window.row) ? window.row : RegressionRow{});
    }
    return result;
}

RegressionResult automaticRegression(int points, double thickness, const Vector& t, const Vector& q, int last)
{
    RegressionResult result;
    result.points = points;
    // Every window's line in the order the search examines them: length, then start.
    std::vector<Window> windows;
    double bestRSquared = -1;
    for (int length = 3; length <= last; ++length) {
        for (int start = 0; start <= last - length + 1; ++start) {
            windows.push_back(fitWindow(t, q, start, length));
            if (isEligible(windows.back().row) && windows.back().row.rSquared > bestRSquared)
                bestRSquared = windows.back().row.rSquared;
        }
    }
    // r^2 of an eligible window is positive, so once the threshold is below the best of
    // them a pass succeeds; without eligible windows no pass ever would.
    if (bestRSquared <= 0)
        return result;
    double threshold = kFirstThreshold;
    while (!(bestRSquared > threshold))
        threshold -= kThresholdStep;
    MembraneSeries membrane;
    // The largest |t|, infinite when a time is not finite: with finite times a score can
    // only fail to be a number through the thickness.
    double latestTime = 0;
    for (int i = 0; i <= last; ++i)
        latestTime = std::isfinite(t[i]) ? std::max(latestTime, std::fabs(t[i]))
                                         : std::numeric_limits<double>::infinity();
    double bestScore = 0;
    const Window* chosen = nullptr;
    for (const Window& window : windows) {
        if (!isEligible(window.row) || !(window.row.rSquared > threshold))
            continue;
        const double score = scoreWindow(membrane, window, thickness, t, q, latestTime, bestScore);
        // A score that is not a number never counts as greater; on a tie the later wins.
        if (!(score > bestScore) || bestScore == 0) {
            chosen = &window;
            bestScore = score;
        }
    }
    result.rows.push_back(chosen->row);
    result.start = chosen->start;
    result.points = chosen->length;
    return result;
}

}  // namespace

RegressionResult computeSteadyStateRegression(bool automatic, int points, double thicknessSC,
                                              const std::vector<double>& t, const std::vector<double>& q)
{
    const int last = static_cast<int>(std::min(t.size(), q.size())) - 1;
    if (last < 0)
        return RegressionResult{{}, 0, points};
    Vector x = allocVector(0, last);
    Vector y = allocVector(0, last);
    for (int i = 0; i <= last; ++i) {
        x[i] = t[static_cast<std::size_t>(i)];
        y[i] = q[static_cast<std::size_t>(i)];
    }
    return automatic ? automaticRegression(points, thicknessSC, x, y, last) : manualRegression(points, x, y, last);
}

bool runSteadyStateRegression(const std::filesystem::path& folder, int mode)
{
    const std::filesystem::path path = folder / (mode == 0 ? "skinperm1.txt" : "skinperm2.txt");
    WorkFileReader reader(path);
    int layers = 0;
    int automatic = 0;
    int last = 0;
    int points = 0;
    reader.readLine(layers, automatic, last, points);
    double thicknessSC = 0;
    double thicknessWhole = 0;
    reader.readLine(thicknessSC, thicknessWhole);
    std::vector<double> t;
    std::vector<double> q;
    if (!reader.readPairs(last, t, q))
        return false;
    const RegressionResult result = computeSteadyStateRegression(automatic != 0, points, thicknessSC, t, q);
    WorkFileAppender appender(path);
    appender.writeLine(static_cast<int>(result.rows.size()));
    for (const RegressionRow& row : result.rows)
        appender.writeLine(row.slope, row.intercept, row.lagTime, row.rSquared);
    appender.writeLine(result.start, result.points);
    return appender.close();
}

}  // namespace pmsd
