#include "curvefit.h"

#include "fitmodels.h"
#include "marquardt.h"
#include "workfile.h"

#include <algorithm>
#include <cmath>

namespace pmsd {

namespace {

// Route codes select the curve maximum and the infusion treatment.
constexpr int kRouteSkin = 0;
constexpr int kRouteBolus = 1;
constexpr int kRouteInfusion = 2;
constexpr int kRouteRelease = 4;

// The driver's convergence test: a lowered chi-square that changed by less than 0.1 %.
constexpr double kConvergedChange = 0.001;
// Bounds of one minimisation. Steps are rejected while lambda grows tenfold; past this
// bound no step of measurable size can lower the chi-square, which is then a minimum
// (an exact fit reaches it after a dozen rejected steps).
constexpr double kLambdaLimit = 1e10;
// A chi-square this far below that of the start values has vanished: the data are fitted
// exactly within rounding.
constexpr double kVanishingFraction = 1e-24;
constexpr int kMaxSteps = 1000;
// Start of the attempt counter: a failed fit is tried again while N / counter > 2.
constexpr int kFirstAttemptCounter = 3;

// Observations used from index 1 and their count.
struct Data {
    Vector x;
    Vector y;
    int n = 0;
};

Data makeData(const std::vector<double>& x, const std::vector<double>& y, int count)
{
    Data data;
    data.n = count;
    data.x = allocVector(1, std::max(count, 1));
    data.y = allocVector(1, std::max(count, 1));
    for (int i = 1; i <= count; ++i) {
        data.x[i] = x[static_cast<std::size_t>(i - 1)];
        data.y[i] = y[static_cast<std::size_t>(i - 1)];
    }
    return data;
}

// First index of the largest positive observation; 0 when none is positive.
int peakIndex(const Data& d)
{
    int peak = 0;
    double highest = 0;
    for (int i = 1; i <= d.n; ++i) {
        if (d.y[i] > highest) {
            highest = d.y[i];
            peak = i;
        }
    }
    return peak;
}

bool peelTwoPhases(const Data& d, Vector& a)
{
    Vector r = allocVector(1, d.n);
    int e = 2;
    int s = d.n - 1;
    do {
        if (!exponentialLine(d.x, d.y, d.n, s, d.n, a[3], a[4]))
            return false;
        for (int i = 1; i <= e && i <= d.n; ++i)
            r[i] = d.y[i] - a[3] * std::exp(-a[4] * d.x[i]);
        if (!exponentialLine(d.x, r, d.n, 1, e, a[1], a[2]))
            return false;
        if (a[2] >= a[4] && a[2] > 0 && a[4] > 0)
            return true;
        ++e;
        --s;
    } while (e <= s);
    return true;
}

bool peelThreePhases(const Data& d, Vector& a)
{
    Vector r = allocVector(1, d.n);
    int e = 2;
    int s = d.n - 1;
    do {
        if (!exponentialLine(d.x, d.y, d.n, s, d.n, a[5], a[6]))
            return false;
        for (int i = 1; i <= s; ++i)
            r[i] = d.y[i] - a[5] * std::exp(-a[6] * d.x[i]);
        if (!exponentialLine(d.x, r, d.n, e, s, a[3], a[4]))
            return false;
        for (int i = 1; i <= e; ++i)
            r[i] = d.y[i] - a[5] * std::exp(-a[6] * d.x[i]) - a[3] * std::exp(-a[4] * d.x[i]);
        if (!exponentialLine(d.x, r, d.n, 1, e, a[1], a[2]))
            return false;
        if (a[2] >= a[4] && a[4] >= a[6] && a[2] > 0 && a[4] > 0 && a[6] > 0)
            return true;
        ++e;
        --s;
    } while (e < s);
    return true;
}

// Start values of the absorption models, peeled backwards from the peak: each segment
// gives one pair (coefficient, rate) in a[2j-1], a[2j], the absorption pair last.
bool peelAbsorption(int model, const Data& d, Vector& a)
{
    const int peak = peakIndex(d);
    if (peak == 0)
        return false;
    Vector r = allocVector(1, d.n);
    const auto decay = [&d](double coefficient, double rate, int i) { return coefficient * std::exp(-rate * d.x[i]); };
    if (model == 7) {
        if (!exponentialLine(d.x, d.y, d.n, peak, d.n, a[1], a[2]))
            return false;
        for (int i = 1; i <= peak; ++i)
            r[i] = decay(a[1], a[2], i) - d.y[i];
        double unused = 0;
        return exponentialLine(d.x, r, d.n, 1, peak, unused, a[3]);
    }
    if (model == 8) {
        const int middle = peak + (d.n - 1 - peak) / 2;
        if (!exponentialLine(d.x, d.y, d.n, middle, d.n, a[5], a[6]))
            return false;
        for (int i = peak; i <= middle; ++i)
            r[i] = d.y[i] - decay(a[5], a[6], i);
        if (!exponentialLine(d.x, r, d.n, peak, middle, a[3], a[4]))
            return false;
        for (int i = 1; i <= peak; ++i)
            r[i] = decay(a[5], a[6], i) + decay(a[3], a[4], i) - d.y[i];
        return exponentialLine(d.x, r, d.n, 1, peak, a[1], a[2]);
    }
    const int first = peak + (d.n - 1 - peak) / 3;
    const int second = peak + 2 * (d.n - 1 - peak) / 3;
    if (!exponentialLine(d.x, d.y, d.n, second, d.n, a[7], a[8]))
        return false;
    for (int i = first; i <= second; ++i)
        r[i] = d.y[i] - decay(a[7], a[8], i);
    if (!exponentialLine(d.x, r, d.n, first, second, a[5], a[6]))
        return false;
    for (int i = peak; i <= first; ++i)
        r[i] = d.y[i] - decay(a[5], a[6], i) - decay(a[7], a[8], i);
    if (!exponentialLine(d.x, r, d.n, peak, first, a[3], a[4]))
        return false;
    for (int i = 1; i <= peak; ++i)
        r[i] = decay(a[7], a[8], i) + decay(a[5], a[6], i) + decay(a[3], a[4], i) - d.y[i];
    return exponentialLine(d.x, r, d.n, 1, peak, a[1], a[2]);
}

// Observations from the end of the infusion on: the last one at or before T and later.
Data infusionWindow(const Data& all, double infusionTime)
{
    int last = 0;
    for (int i = 1; i <= all.n; ++i) {
        if (all.x[i] <= infusionTime)
            last = i;
    }
    const int skipped = last == 0 ? 1 : last - 1;
    Data window;
    window.n = std::max(all.n - skipped, 0);
    window.x = allocVector(1, std::max(window.n, 1));
    window.y = allocVector(1, std::max(window.n, 1));
    for (int i = 1; i <= window.n; ++i) {
        window.x[i] = all.x[i + skipped];
        window.y[i] = all.y[i + skipped];
    }
    return window;
}

bool startValues(int model, const Data& fitData, bool firstAttempt, int routeCode, const FitState& state, Vector& a)
{
    switch (model) {
    case 0: {
        // The line through the first half of the profile gives the surface value; the
        // data are already divided by Cveh, so its coefficient is K.
        const int half = std::max(fitData.n / 2, 2);
        double rate = 0;
        if (!exponentialLine(fitData.x, fitData.y, fitData.n, 1, half, a[2], rate))
            return false;
        a[1] = 0.02;
        return true;
    }
    case 10:
        a[1] = (3.6e-7 / state.thickness) / state.thickness;
        return true;
    case 7:
    case 8:
    case 9:
        return peelAbsorption(model, fitData, a);
    default:
        break;
    }
    const Data d = routeCode == kRouteInfusion && firstAttempt ? infusionWindow(fitData, state.period) : fitData;
    switch (model) {
    case 1:
    case 4:
        return exponentialLine(d.x, d.y, d.n, 1, d.n, a[1], a[2]);
    case 2:
    case 5:
        return peelTwoPhases(d, a);
    default:
        return peelThreePhases(d, a);
    }
}

bool allFinite(const Vector& a, int p)
{
    for (int j = 1; j <= p; ++j) {
        if (!std::isfinite(a[j]))
            return false;
    }
    return true;
}

// One minimisation from a; true when it converged (its closing step, which forms the
// covariance, may still set the error flag).
bool minimise(int model, const Data& data, Vector& a, int p, FitState& state)
{
    state.fitErrorFlag = 0;
    IntVector list = allocIntVector(1, p);
    for (int j = 1; j <= p; ++j)
        list[j] = j;
    Matrix covar = allocMatrix(1, p, 1, p);
    Matrix alpha = allocMatrix(1, p, 1, p);
    const FitObservations obs{data.x, data.y, data.y, data.n};
    double lambda = -1;
    double chisq = 0;
    performMarquardtStep(model, obs, a, p, list, p, covar, alpha, chisq, evaluateFitModel, lambda, state);
    const double startChisq = chisq;
    double previous = 0;
    for (int step = 0;; ++step) {
        if (state.fitErrorFlag == 1)
            return false;
        if (!std::isfinite(chisq) || !allFinite(a, p)) {
            state.fitErrorFlag = 1;
            return false;
        }
        const bool settled = chisq < previous && (previous - chisq) / chisq < kConvergedChange;
        const bool vanished = chisq <= kVanishingFraction * startChisq;
        if (settled || vanished || lambda > kLambdaLimit)
            break;
        if (step == kMaxSteps) {
            state.fitErrorFlag = 1;
            return false;
        }
        previous = chisq;
        performMarquardtStep(model, obs, a, p, list, p, covar, alpha, chisq, evaluateFitModel, lambda, state);
    }
    lambda = 0;
    performMarquardtStep(model, obs, a, p, list, p, covar, alpha, chisq, evaluateFitModel, lambda, state);
    return true;
}

double sumOfSquaresWeight(int weightKind, double y)
{
    if (weightKind == 0 || !(y > 0))
        return 1.0;
    return weightKind == 1 ? 1.0 / y : 1.0 / (y * y);
}

void replaceNonFinite(double& value, int& errorFlag)
{
    if (!std::isfinite(value)) {
        value = 0;
        errorFlag = 1;
    }
}

// True when a release fit is no better than the curve of an unbounded Dm, which stands at
// the loading from the first moment after 0 on: the fit then found no Dm, and its curve
// follows none of the data's rise (data at or above the loading at every time). "No better"
// is within the change the minimiser takes for convergence.
bool releaseFollowsNoData(const Data& observed, int weightKind, double loading, double sumOfSquares)
{
    double flat = 0;
    for (int i = 1; i <= observed.n; ++i) {
        const double y = observed.y[i];
        const double residual = y - (observed.x[i] > 0 ? loading : 0.0);
        flat += sumOfSquaresWeight(weightKind, y) * residual * residual;
    }
    return sumOfSquares >= (1 - kConvergedChange) * flat;
}

// A failed fit (one that never runs, gives up, ends at parameters no drug can have or finds
// no curve that follows the data): zeros throughout. The coefficients of its last step
// describe no fit, and a case must not keep them as if they did.
void clearResults(CurveFitResult& result)
{
    result.a.fill(0);
    result.q.fill(0);
    std::fill(result.fitted.begin(), result.fitted.end(), 0.0);
    std::fill(result.deviation.begin(), result.deviation.end(), 0.0);
    result.curveX.fill(0);
    result.curveY.fill(0);
    result.sumOfSquares = 0;
    result.aic = 0;
    result.maximum = 0;
    result.errorFlag = 1;
}

int modelFor(const CurveFitInput& input, int& routeCode)
{
    switch (input.kind) {
    case 0:
        routeCode = kRouteRelease;
        return 10;
    case 2:
        routeCode = kRouteSkin;
        return 0;
    case 1:
        routeCode = input.route;
        if (input.route < 1 || input.route > 3 || input.compartments < 1 || input.compartments > 3)
            return kFitModelCount;  // a kind-1 layout without a model
        return input.compartments + 3 * input.route - 3;
    default:
        return -1;
    }
}

}  // namespace

CurveFitResult computeCurveFit(const CurveFitInput& input)
{
    CurveFitResult result;
    int routeCode = 0;
    const int model = modelFor(input, routeCode);
    if (model < 0)
        return result;
    result.model = model;
    const int n = static_cast<int>(std::min(input.x.size(), input.y.size()));
    result.fitted.assign(static_cast<std::size_t>(n), 0.0);
    result.deviation.assign(static_cast<std::size_t>(n), 0.0);
    const int p = fitParameterCount(model);
    result.parameterCount = p;
    if (p == 0 || n == 0)
        return result;

    FitState state;
    // The sums know weights 0 to 2; any other kind is weighted as 1/y^2, as the sum of
    // squares of the result treats it.
    state.weightKind = input.weightKind >= 0 && input.weightKind <= 2 ? input.weightKind : 2;
    double fraction = 1.0;
    if (input.kind == 0) {
        state.thickness = input.thickness;
        state.amount = input.amount;
    } else if (input.kind == 1) {
        state.amount = input.amount;
        state.period = input.infusionTime;
        state.infusionRate = input.amount / input.infusionTime;
        fraction = input.bioavailability * 0.01;
    } else {
        state.period = input.applicationTime * 3600.0;
        state.thickness = input.thickness;
        state.vehicleConc = input.vehicleConc;
        state.seriesTerms = input.fewSeriesTerms != 0 ? 3 : 1000;
    }

    const Data observed = makeData(input.x, input.y, n);
    Vector a = allocVector(1, kFitSlots);
    bool converged = false;
    for (int counter = kFirstAttemptCounter;; ++counter) {
        Data fitData = observed;
        // The skin profile is fitted as a fraction of the vehicle concentration.
        if (model == 0) {
            for (int i = 1; i <= fitData.n; ++i)
                fitData.y[i] /= state.vehicleConc;
        }
        a = allocVector(1, kFitSlots);
        const bool started = startValues(model, fitData, counter == kFirstAttemptCounter, routeCode, state, a)
                             && allFinite(a, p);
        if (started && minimise(model, fitData, a, p, state)) {
            converged = true;
            break;
        }
        if (!(n / counter > 2))
            break;
    }
    for (int j = 1; j <= kFitSlots; ++j)
        result.a[static_cast<std::size_t>(j)] = a[j];
    if (!converged) {
        clearResults(result);
        return result;
    }

    result.errorFlag = state.fitErrorFlag;
    Vector q = allocVector(1, kFitSlots);
    deriveFitParameters(model, a, q, fraction, state);
    for (int j = 1; j <= kFitSlots; ++j) {
        result.a[static_cast<std::size_t>(j)] = a[j];
        result.q[static_cast<std::size_t>(j)] = q[j];
    }
    // A minimum at a negative diffusion coefficient, rate or volume fits the numbers but
    // no drug: it is reported as a fit that failed.
    if (!fitParametersPhysical(model, a, q)) {
        clearResults(result);
        return result;
    }
    for (int i = 1; i <= n; ++i) {
        const auto row = static_cast<std::size_t>(i - 1);
        const double y = observed.y[i];
        result.fitted[row] = fittedCurveValue(model, observed.x[i], a, state);
        result.deviation[row] = y == 0 ? 0.0 : std::fabs(result.fitted[row] - y) / y * 100.0;
        const double residual = y - result.fitted[row];
        result.sumOfSquares += sumOfSquaresWeight(input.weightKind, y) * residual * residual;
    }
    if (model == 10 && releaseFollowsNoData(observed, input.weightKind, state.amount, result.sumOfSquares)) {
        clearResults(result);
        return result;
    }
    const double span = model == 0 ? state.thickness : observed.x[n];
    for (int k = 0; k < kFitCurvePoints; ++k) {
        const auto point = static_cast<std::size_t>(k);
        result.curveX[point] = 0.02 * k * span;
        result.curveY[point] = fittedCurveValue(model, result.curveX[point], a, state);
    }
    if (routeCode == kRouteSkin || routeCode == kRouteBolus)
        result.maximum = result.curveY.front();
    else if (routeCode == kRouteRelease)
        result.maximum = result.curveY.back();
    else
        result.maximum = std::max(0.0, *std::max_element(result.curveY.begin(), result.curveY.end()));
    result.aic = result.sumOfSquares > 0 ? n * std::log(result.sumOfSquares) + 2.0 * p : 0.0;

    for (double& value : result.a)
        replaceNonFinite(value, result.errorFlag);
    for (double& value : result.q)
        replaceNonFinite(value, result.errorFlag);
    for (auto* values : {&result.fitted, &result.deviation}) {
        for (double& value : *values)
            replaceNonFinite(value, result.errorFlag);
    }
    for (auto* values : {&result.curveX, &result.curveY}) {
        for (double& value : *values)
            replaceNonFinite(value, result.errorFlag);
    }
    replaceNonFinite(result.sumOfSquares, result.errorFlag);
    replaceNonFinite(result.aic, result.errorFlag);
    replaceNonFinite(result.maximum, result.errorFlag);
    // A flag set by the closing step or by a value out of range fails the fit as a whole.
    if (result.errorFlag != 0)
        clearResults(result);
    return result;
}

bool runCurveFit(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "curvefit.txt";
    WorkFileReader reader(path);
    CurveFitInput input;
    input.kind = reader.readInt();
    int last = 0;
    if (input.kind == 0) {
        reader.readLine(last, input.thickness, input.amount, input.weightKind);
    } else if (input.kind == 1) {
        reader.readLine(input.route, last, input.compartments);
        // The dose is in mcg and the infusion time in hours already; their unit indices
        // are only carried along.
        int doseUnit = 0;
        int timeUnit = 0;
        reader.readLine(input.amount, doseUnit, input.infusionTime, timeUnit, input.bioavailability, input.weightKind);
    } else if (input.kind == 2) {
        reader.readLine(last, input.applicationTime, input.thickness, input.vehicleConc, input.weightKind,
                        input.fewSeriesTerms);
    } else {
        return false;
    }
    if (!reader.readPairs(last, input.x, input.y))
        return false;

    const CurveFitResult result = computeCurveFit(input);
    WorkFileAppender appender(path);
    if (input.kind == 0) {
        appender.writeLine(result.q[1]);
    } else if (input.kind == 1) {
        for (std::size_t j = 1; j <= kFitSlots; ++j)
            appender.writeLine(result.a[j], result.q[j]);
    } else {
        appender.writeLine(result.q[1], result.q[2], result.q[3]);
    }
    for (std::size_t i = 0; i < result.fitted.size(); ++i)
        appender.writeLine(result.fitted[i], result.deviation[i]);
    for (std::size_t k = 0; k < kFitCurvePoints; ++k)
        appender.writeLine(result.curveX[k], result.curveY[k]);
    appender.writeLine(result.sumOfSquares, result.aic, result.maximum);
    appender.writeLine(result.errorFlag);
    return appender.close();
}

}  // namespace pmsd
