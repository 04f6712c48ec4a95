/*
 * Evaluates eleven fit models and turns their fitted coefficients into physical parameters;
 * vectors are used from index 1. evaluateFitModel dispatches by model number to an evaluator that
 * returns the value and, in dyda, the partial derivative for each coefficient. After a fit,
 * deriveFitParameters puts exponential pairs into a fixed reporting order, fills q and converts
 * rate constants to 1/s. fitParametersPhysical then checks that the slots of a and q named by
 * per-model bit masks are above zero, and fittedCurveValue evaluates the reported curve.
 */
#include "fitmodels.h"

#include <cmath>
#include <utility>

namespace pmsd {

namespace {

constexpr double kPiSquared = kFitPi * kFitPi;
constexpr double kTwoOverPi = 2.0 / kFitPi;
constexpr double kEightOverPiSquared = 8.0 / kPiSquared;
constexpr double kPiSquaredOverFour = kPiSquared / 4.0;
// Derived rate constants leave the fitter in 1/s; the fit itself runs in 1/h.
constexpr double kPerHourToPerSecond = 1.0 / 3600.0;

// Models by number: 0 skin profile, 1 to 3 bolus exponentials, 4 to 6 infusion, 7 one-compartment
// absorption, 8 and 9 absorption with two or three disposition pairs, 10 matrix release; model 9
// has an absorption pair plus three disposition pairs, 8 coefficients.
constexpr int kParameterCounts[kFitModelCount] = {2, 2, 4, 6, 2, 4, 6, 3, 6, 8, 1};

// Bit j marks slot j; bit 0 is never set because slots start at 1.
constexpr unsigned slot(int j) { return 1u << j; }
// Per model, the slots of a that are exponents (rates, 1/h) and the slots of q that the
// result step fills: D and K (model 0), D (model 10), V1..V3 and K10..ka otherwise.
constexpr unsigned kTwoRates = slot(2) | slot(4);
constexpr unsigned kThreeRates = kTwoRates | slot(6);
constexpr unsigned kOneCompartment = slot(1) | slot(4);
constexpr unsigned kTwoCompartments = kOneCompartment | slot(2) | slot(5) | slot(6);
constexpr unsigned kThreeCompartments = kTwoCompartments | slot(3) | slot(7) | slot(8);
// Model 7 checks k and ka in slots 2 and 3, model 9 adds the fourth rate in slot 8, and models 0
// and 10 check no exponent.
constexpr unsigned kExponentSlots[kFitModelCount] = {
    0,           slot(2),           kTwoRates,   kThreeRates,           slot(2), kTwoRates,
    kThreeRates, slot(2) | slot(3), kThreeRates, kThreeRates | slot(8), 0};
// Model 7 also requires ka, which it keeps in q[9].
constexpr unsigned kDerivedSlots[kFitModelCount] = {slot(1) | slot(2),
                                                    kOneCompartment,
                                                    kTwoCompartments,
                                                    kThreeCompartments,
                                                    kOneCompartment,
                                                    kTwoCompartments,
                                                    kThreeCompartments,
                                                    kOneCompartment | slot(9),
                                                    kTwoCompartments,
                                                    kThreeCompartments,
                                                    slot(1)};

// The test !(value > 0) also fails on NaN, so a NaN from threeCompartmentConstants rejects the
// fit.
bool positiveInSlots(const Vector& values, unsigned slots)
{
    for (int j = 1; j <= kFitSlots; ++j) {
        if ((slots & slot(j)) != 0 && !(values[j] > 0))
            return false;
    }
    return true;
}

double decay(double c) { return std::exp(-c); }

// Concentration in skin over Cveh: surface K*Cveh, sink at depth L, after the
// dimensionless time a_1 = D t / L^2.
void evaluateSkinProfile(double x, const Vector& a, double& value, Vector& dyda, const FitState& state)
{
    const double depth = x / state.thickness;
    double series = 0;
    double derivativeSeries = 0;
    for (int k = 1; k <= state.seriesTerms; ++k) {
        const double sine = std::sin(k * kFitPi * depth);
        const double e = decay(double(k) * k * kPiSquared * a[1]);
        series += sine * e / k;
        derivativeSeries += k * sine * e;
    }
    // At depth 0 and at depth 1 every sine vanishes, so g is 1 at the surface and 0 at the sink;
    // the value is C/Cveh, scaled by Cveh only in fittedCurveValue.
    const double g = 1.0 - depth - kTwoOverPi * series;
    value = a[2] * g;
    // Differentiating exp(-k^2 pi^2 a1) brings down -k^2 pi^2, which cancels the 1/k of the series
    // and the minus sign of g.
    dyda[1] = a[2] * kTwoOverPi * kPiSquared * derivativeSeries;
    dyda[2] = g;
}

// Cumulative release from a slab with loading Q-infinity; a_1 = 3600 D / L^2 in 1/h.
void evaluateMatrixRelease(double x, const Vector& a, double& value, Vector& dyda, const FitState& state)
{
    double series = 0;
    double derivativeSeries = 0;
    // k runs 0..seriesTerms, one term more than the skin series; as the sum of 1/(2k+1)^2 tends to
    // pi^2/8, the value at x = 0 is near 0 and rises toward the loading as x grows.
    for (int k = 0; k <= state.seriesTerms; ++k) {
        const double odd = 2.0 * k + 1.0;
        const double e = decay(odd * odd * kPiSquaredOverFour * a[1] * x);
        series += e / (odd * odd);
        derivativeSeries += e;
    }
    value = state.amount * (1.0 - kEightOverPiSquared * series);
    dyda[1] = state.amount * kEightOverPiSquared * kPiSquaredOverFour * x * derivativeSeries;
}

// Sum of pairs (A_j, lambda_j) starting at a[first], each A_j exp(-lambda_j x).
void evaluateExponentials(double x, const Vector& a, int first, int pairs, double& value, Vector& dyda)
{
    // Adds to value instead of setting it, so callers zero it first or start from the absorption
    // term.
    for (int j = 0; j < pairs; ++j) {
        const int c = first + 2 * j;
        const double e = decay(a[c + 1] * x);
        value += a[c] * e;
        dyda[c] = e;
        dyda[c + 1] = -a[c] * x * e;
    }
}

void evaluateInfusion(double x, const Vector& a, int pairs, double& value, Vector& dyda, const FitState& state)
{
    const double t = state.period;
    value = 0;
    // A single pair uses a1 as the plateau the infusion approaches; at the end of the infusion the
    // value is a1 (1 - exp(-kT)).
    if (pairs == 1) {
        const double k = a[2];
        if (x <= t) {
            value = a[1] * (1.0 - decay(k * x));
            dyda[1] = 1.0 - decay(k * x);
            dyda[2] = a[1] * x * decay(k * x);
        } else {
            value = a[1] * (1.0 - decay(k * t)) * decay(k * (x - t));
            dyda[1] = (1.0 - decay(k * t)) * decay(k * (x - t));
            dyda[2] = a[1] * (x * decay(k * x) - (x - t) * decay(k * (x - t)));
        }
        return;
    }
    // With more pairs each a[c] is the pair's concentration at the end of the infusion: rise/end
    // is 1 at x = T, so both branches meet there, and bolusEquivalent relies on this meaning.
    for (int j = 0; j < pairs; ++j) {
        const int c = 1 + 2 * j;
        const double coefficient = a[c];
        const double rate = a[c + 1];
        if (x <= t) {
            const double end = 1.0 - decay(rate * t);
            const double rise = 1.0 - decay(rate * x);
            value += coefficient * rise / end;
            dyda[c] = rise / end;
            dyda[c + 1] = coefficient * (x * decay(rate * x) / end - t * decay(rate * t) * rise / std::pow(end, 2));
        } else {
            const double e = decay(rate * (x - t));
            value += coefficient * e;
            dyda[c] = e;
            dyda[c + 1] = -coefficient * (x - t) * e;
        }
    }
}

void evaluateOneCompartmentAbsorption(double x, const Vector& a, double& value, Vector& dyda)
{
    const double amplitude = a[1];
    const double k = a[2];
    const double ka = a[3];
    const double difference = decay(k * x) - decay(ka * x);
    const double gap = ka - k;
    value = amplitude * ka / gap * difference;
    dyda[1] = ka / gap * difference;
    dyda[2] = amplitude * ka / gap * (difference / gap - x * decay(k * x));
    dyda[3] = amplitude / gap * (ka * x * decay(ka * x) - k * difference / gap);
}

// Absorption pair first, entering with a minus sign, then the disposition pairs.
void evaluateAbsorption(double x, const Vector& a, int dispositionPairs, double& value, Vector& dyda)
{
    // At x = 0 the value is the sum of the disposition coefficients minus a1.
    const double e = decay(a[2] * x);
    value = -a[1] * e;
    dyda[1] = -e;
    dyda[2] = a[1] * x * e;
    evaluateExponentials(x, a, 3, dispositionPairs, value, dyda);
}

void swapPairs(Vector& a, int first, int second)
{
    // Pair n occupies a[2n-1], its coefficient, and a[2n], its rate.
    std::swap(a[2 * first - 1], a[2 * second - 1]);
    std::swap(a[2 * first], a[2 * second]);
}

// Falling rate order of the three pairs starting at pair `first`.
void orderThreePairsByRate(Vector& a, int first)
{
    const auto rate = [&a](int pair) { return a[2 * pair]; };
    // Three compare-and-swap steps sort three pairs: rates (1, 3, 2) become (3, 1, 2), then (3, 2,
    // 1), and the last step leaves them.
    if (rate(first) < rate(first + 1))
        swapPairs(a, first, first + 1);
    if (rate(first + 1) < rate(first + 2))
        swapPairs(a, first + 1, first + 2);
    if (rate(first) < rate(first + 1))
        swapPairs(a, first, first + 1);
}

// Micro constants of the two-compartment model from bolus coefficients.
void twoCompartmentConstants(double coefA, double alpha, double coefB, double beta, double dose, Vector& q)
{
    // With A = B = 1, alpha = 2, beta = 1 and dose 10: K21 = 1.5, K10 about 1.333, K12 about
    // 0.167, V1 = 5 and V2 about 0.556; rates are still per hour here.
    const double k21 = (coefA * beta + coefB * alpha) / (coefA + coefB);
    const double k10 = alpha * beta / k21;
    const double k12 = alpha + beta - k21 - k10;
    const double v1 = dose / (coefA + coefB);
    q[1] = v1;
    q[2] = v1 * k12 / k21;
    q[4] = k10;
    q[5] = k12;
    q[6] = k21;
}

// Micro constants of the three-compartment model from the volume V1 and the two
// symmetric functions u = K21 + K31, v = K21 K31 of the peripheral rates.
void threeCompartmentConstants(double v1, double u, double v, double alpha, double beta, double gamma, Vector& q)
{
    // K21 and K31 are the roots of z^2 - u z + v, the larger taken as K21; a negative discriminant
    // gives NaN.
    const double root = std::sqrt(u * u - 4.0 * v);
    const double k21 = (u + root) / 2.0;
    const double k31 = (u - root) / 2.0;
    const double k10 = alpha * beta * gamma / (k21 * k31);
    const double k12 =
        (k21 * k21 - (alpha + beta + gamma) * k21 + alpha * beta + alpha * gamma + beta * gamma - k10 * k31)
        / (k31 - k21);
    // K13 closes the sum: alpha + beta + gamma equals K10 + K12 + K21 + K13 + K31.
    const double k13 = alpha + beta + gamma - k10 - k12 - k21 - k31;
    q[1] = v1;
    q[2] = v1 * k12 / k21;
    q[3] = v1 * k13 / k31;
    q[4] = k10;
    q[5] = k12;
    q[6] = k21;
    q[7] = k13;
    q[8] = k31;
}

void threeCompartmentFromBolus(double coefA, double alpha, double coefB, double beta, double coefC, double gamma,
                               double dose, Vector& q)
{
    const double sum = coefA + coefB + coefC;
    const double u = (coefA * (beta + gamma) + coefB * (alpha + gamma) + coefC * (alpha + beta)) / sum;
    const double v = (coefA * beta * gamma + coefB * alpha * gamma + coefC * alpha * beta) / sum;
    threeCompartmentConstants(dose / sum, u, v, alpha, beta, gamma, q);
}

// Coefficient at the end of an infusion turned into that of a bolus of the whole dose.
double bolusEquivalent(double coefficient, double rate, const FitState& state)
{
    // Inverts c = R0 A (1 - exp(-rate T)) / (D rate), the end-of-infusion share of a bolus
    // coefficient A per dose D, with R0 the infusion rate and D the amount, so the infusion models
    // reuse the bolus formulas.
    return state.amount * rate * coefficient / (state.infusionRate * (1.0 - decay(rate * state.period)));
}

}  // namespace

// Unknown models give 0 coefficients.
int fitParameterCount(int model) { return model >= 0 && model < kFitModelCount ? kParameterCounts[model] : 0; }

void evaluateFitModel(int model, double x, const Vector& a, double& value, Vector& dyda, int p, const FitState& state)
{
    (void)p;  // every model knows its own parameter count
    // An unknown model leaves value and dyda as they were.
    switch (model) {
    case 0:
        evaluateSkinProfile(x, a, value, dyda, state);
        break;
    case 1:
    case 2:
    case 3:
        value = 0;
        evaluateExponentials(x, a, 1, model, value, dyda);
        break;
    case 4:
    case 5:
    case 6:
        evaluateInfusion(x, a, model - 3, value, dyda, state);
        break;
    case 7:
        evaluateOneCompartmentAbsorption(x, a, value, dyda);
        break;
    case 8:
    case 9:
        evaluateAbsorption(x, a, model - 6, value, dyda);
        break;
    case 10:
        evaluateMatrixRelease(x, a, value, dyda, state);
        break;
    default:
        break;
    }
}

void deriveFitParameters(int model, Vector& a, Vector& q, double bioavailability, const FitState& state)
{
    const double dose = state.amount;
    const double length = state.thickness;
    switch (model) {
    case 0: {
        double series = 0;
        for (int k = 0; k <= state.seriesTerms; ++k) {
            const double odd = 2.0 * k + 1.0;
            series += decay(odd * odd * kPiSquared * a[1]) / (odd * odd);
        }
        // a1 = D t / L^2 solved for D, with the time in state.period.
        q[1] = length * a[1] * length / state.period;
        q[2] = a[2];
        // M is the profile integrated over the skin depth; as a1 grows the series vanishes and M
        // tends to K Cveh L / 2, the linear steady-state profile.
        q[3] = 0.5 * a[2] * state.vehicleConc * length * (1.0 - kEightOverPiSquared * series);
        return;
    }
    case 10:
        // a1 is 3600 D / L^2 per hour, so D comes out in cm2/s; this case and case 0 return before
        // the rate conversion at the end.
        q[1] = length * a[1] * length / 3600.0;
        return;
    case 1:
        q[1] = dose / a[1];
        q[4] = a[2];
        break;
    case 2:
        // The pair with the larger coefficient is reported first.
        if (a[1] < a[3])
            swapPairs(a, 1, 2);
        twoCompartmentConstants(a[1], a[2], a[3], a[4], dose, q);
        break;
    case 3:
        orderThreePairsByRate(a, 1);
        threeCompartmentFromBolus(a[1], a[2], a[3], a[4], a[5], a[6], dose, q);
        break;
    case 4:
        // The plateau a1 = R0 / (K10 V1) solved for V1.
        q[1] = state.infusionRate / a[2] / a[1];
        q[4] = a[2];
        break;
    case 5:
        if (a[2] < a[4])
            swapPairs(a, 1, 2);
        twoCompartmentConstants(bolusEquivalent(a[1], a[2], state), a[2], bolusEquivalent(a[3], a[4], state), a[4],
                                dose, q);
        break;
    case 6:
        orderThreePairsByRate(a, 1);
        threeCompartmentFromBolus(bolusEquivalent(a[1], a[2], state), a[2], bolusEquivalent(a[3], a[4], state), a[4],
                                  bolusEquivalent(a[5], a[6], state), a[6], dose, q);
        break;
    case 7:
        if (a[2] > a[3]) {
            // Exchanging k and ka changes the factor ka / (ka - k); the coefficient
            // takes the factor k / ka so that the curve stays the fitted one.
            a[1] = a[1] * a[3] / a[2];
            std::swap(a[2], a[3]);
        }
        q[1] = dose * bioavailability / a[1];
        q[4] = a[2];
        q[9] = a[3];
        break;
    case 8: {
        if (a[2] < a[6]) {
            // The absorption pair enters with a minus sign: a pair moved into or out
            // of its place changes sign so that the curve stays the fitted one.
            swapPairs(a, 1, 3);
            a[1] = -a[1];
            a[5] = -a[5];
        }
        // After the two swaps the rate in a[6] is not above a[2] or a[4], so beta is the slowest
        // rate.
        if (a[4] < a[6])
            swapPairs(a, 2, 3);
        const double ka = a[2];
        const double alpha = a[4];
        const double beta = a[6];
        const double b = a[3] / ka;
        const double c = a[5] / ka;
        const double m = -a[1] / ka;
        const double w = (ka - alpha) * b + (ka - beta) * c;
        // w sums the disposition coefficients weighted by (ka - rate)/ka, and V1 is the absorbed
        // dose over w.
        const double v1 = dose * bioavailability / w;
        const double k21 = (beta * (a[3] + m * alpha) + ka * alpha * c) / w;
        const double k10 = alpha * beta / k21;
        const double k12 = alpha + beta - k21 - k10;
        q[1] = v1;
        q[2] = v1 * k12 / k21;
        q[4] = k10;
        q[5] = k12;
        q[6] = k21;
        break;
    }
    case 9: {
        // Only the disposition pairs starting at pair 2 are sorted; the absorption pair stays in
        // slots 1 and 2.
        orderThreePairsByRate(a, 2);
        const double ka = a[2];
        const double alpha = a[4];
        const double beta = a[6];
        const double gamma = a[8];
        const double m = -a[1] / ka;
        const double b = a[3] / ka;
        const double c = a[5] / ka;
        const double d = a[7] / ka;
        const double pa = (ka - alpha) * b;
        const double pb = (ka - beta) * c;
        const double pc = (ka - gamma) * d;
        const double sum = pa + pb + pc;
        const double u = (pa * (beta + gamma) + pb * (alpha + gamma) + pc * (alpha + beta)) / sum;
        const double v = ((a[3] + m * alpha) * beta * gamma + (d * beta + c * gamma) * alpha * ka) / sum;
        threeCompartmentConstants(dose * bioavailability / sum, u, v, alpha, beta, gamma, q);
        break;
    }
    default:
        return;
    }
    // Slots 4 and up hold rate constants, while the volumes in slots 1 to 3 keep their units.
    for (int j = 4; j <= kFitSlots; ++j)
        q[j] *= kPerHourToPerSecond;
}

bool fitParametersPhysical(int model, const Vector& a, const Vector& q)
{
    if (model < 0 || model >= kFitModelCount)
        return false;
    return positiveInSlots(a, kExponentSlots[model]) && positiveInSlots(q, kDerivedSlots[model]);
}

double fittedCurveValue(int model, double x, const Vector& a, const FitState& state)
{
    double value = 0;
    Vector dyda = allocVector(1, kFitSlots);
    evaluateFitModel(model, x, a, value, dyda, fitParameterCount(model), state);
    // Model 0 is fitted as C/Cveh, so its curve is multiplied back into a concentration; dyda only
    // serves the call.
    return model == 0 ? state.vehicleConc * value : value;
}

}  // namespace pmsd
