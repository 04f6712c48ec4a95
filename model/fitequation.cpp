/*
 * Evaluates and writes out the compartment curve fitted to blood concentrations, from the route,
 * compartment count, FitCoef and infusion time in ModelState. FitCoef holds coefficient and rate
 * constant in pairs at (0,1), (2,3), (4,5). For an oral model with more than one compartment, pair
 * 0 is the absorption term and the disposition pairs start at index 2. CompartmentFitEquation and
 * CompartmentFitValue follow the same layout, and CompartmentFitCurve samples CompartmentFitValue
 * over the exported time span for drawing.
 */
#include "fitequation.h"

#include "modelstate.h"
#include "numberformat.h"
#include "units.h"

#include <algorithm>
#include <cmath>

bool HasCompartmentModel(const ModelState& s)
{
    return s.PkRoute >= 1 && s.PkRoute <= 3 && s.PkCompartments >= 1 && s.PkCompartments <= 3;
}

double BloodConcDisplayFactor(const ModelState& s) { return BloodConcFactor(s.BloodConcUnit); }

bool HasCompartmentFit(const ModelState& s)
{
    return HasCompartmentModel(s) && s.FitErrorFlag == 0 && s.ResultMaxima.PkFit > 0;
}

std::optional<double> OralCurveCoefficient(const ModelState& s)
{
    const double k = s.FitCoef[1];
    const double ka = s.FitCoef[2];
    // The quotient is computed before ka == k is tested; the infinity or NaN a zero divisor gives
    // is discarded by the same test. Example: FitCoef 10, 0.2, 1.2 give 10 × 1.2 / 1.0 = 12.
    const double coefficient = s.FitCoef[0] * ka / (ka - k);
    if (ka == k || !std::isfinite(coefficient))
        return std::nullopt;
    return coefficient;
}

QString CompartmentFitEquation(const ModelState& s, QChar separator)
{
    if (!HasCompartmentModel(s))
        return {};
    const int route = s.PkRoute;
    const int pairs = s.PkCompartments;
    // Only coefficients, which are concentrations, are scaled to the display unit; rate constants
    // in 1/h are written as they are.
    const double f = BloodConcDisplayFactor(s);
    // Coefficients and rate constants keep the significant digits the pages show results with:
    // concentrations of ng/mL in mcg/mL and slow rates would otherwise round to 0.
    const auto coefficient = [&](double value) { return FormatLocaleDouble(f * value, kFmtExponent, separator); };
    const auto c = [&](int k) { return coefficient(s.FitCoef[std::size_t(k)]); };
    const auto r = [&](int k) { return FormatLocaleDouble(s.FitCoef[std::size_t(k)], kFmtExponent, separator); };
    QString equation = QStringLiteral("Cp(t)=");
    // For a one-compartment infusion FitCoef[1] appears twice, once in the rise up to T and once
    // in the decay after it.
    if (route == 2 && pairs == 1)
        return equation + c(0) + QStringLiteral("*{1-exp(-") + r(1) + QStringLiteral("*T)}*exp{-") + r(1)
               + QStringLiteral("*(t-T)}");
    if (route == 3 && pairs == 1) {
        const std::optional<double> a = OralCurveCoefficient(s);
        if (!a)
            return QString::fromLatin1(kOralEquationUndefined);
        return equation + coefficient(*a) + QStringLiteral("*{exp(-") + r(1) + QStringLiteral("*t)-exp(-") + r(2)
               + QStringLiteral("*t)}");
    }
    // The oral models lead with the absorption term, written as a minus and its value.
    int first = 0;
    if (route == 3) {
        equation += QStringLiteral("-") + c(0) + QStringLiteral("*exp(-") + r(1) + QStringLiteral("*t)");
        first = 2;
    }
    // For an oral model with two compartments, k runs 2 and 4, so FitCoef[2..5] follow the
    // absorption term. For other routes k runs 0, 2, 4, and no plus sign precedes the first term.
    for (int j = 0; j < pairs; ++j) {
        const int k = first + 2 * j;
        if (k > 0)
            equation += QStringLiteral("+");
        equation += route == 2 ? c(k) + QStringLiteral("*exp{-") + r(k + 1) + QStringLiteral("*(t-T)}")
                               : c(k) + QStringLiteral("*exp(-") + r(k + 1) + QStringLiteral("*t)");
    }
    return equation;
}

double CompartmentFitValue(const ModelState& s, double t)
{
    if (!HasCompartmentModel(s))
        return 0;
    const int pairs = s.PkCompartments;
    const auto a = [&](int k) { return s.FitCoef[std::size_t(k)]; };
    const auto decay = [](double x) { return std::exp(-x); };
    double value = 0;
    switch (s.PkRoute) {
    case 2: {
        // The coefficients are the pairs' values at the end of the infusion, T; before it each
        // pair rises towards that value, after it each decays from it.
        const double end = s.PkInfusionTime;
        // The single pair stores the plateau a(0), so the value at T is a(0)(1 − e^(−kT)). With
        // several pairs each a(2j) is the value at T, so the rise is divided by (1 − e^(−rate·T))
        // to reach it exactly.
        if (pairs == 1) {
            const double k = a(1);
            return t <= end ? a(0) * (1 - decay(k * t)) : a(0) * (1 - decay(k * end)) * decay(k * (t - end));
        }
        for (int j = 0; j < pairs; ++j) {
            const double rate = a(2 * j + 1);
            value += t <= end ? a(2 * j) * (1 - decay(rate * t)) / (1 - decay(rate * end))
                              : a(2 * j) * decay(rate * (t - end));
        }
        return value;
    }
    case 3: {
        if (pairs == 1) {
            const std::optional<double> coefficient = OralCurveCoefficient(s);
            return coefficient ? *coefficient * (decay(a(1) * t) - decay(a(2) * t)) : 0.0;
        }
        // The absorption pair enters with a minus sign, the disposition pairs follow it.
        value = -a(0) * decay(a(1) * t);
        // With two compartments this adds a(2)e^(−a(3)t) and a(4)e^(−a(5)t).
        for (int j = 0; j < pairs; ++j)
            value += a(2 * j + 2) * decay(a(2 * j + 3) * t);
        return value;
    }
    default:
        // Route 1, the bolus, sums a(2j)e^(−a(2j+1)t) over the pairs.
        for (int j = 0; j < pairs; ++j)
            value += a(2 * j) * decay(a(2 * j + 1) * t);
        return value;
    }
}

FittedCurve CompartmentFitCurve(const ModelState& s, int steps)
{
    // The exported curve runs over 51 points, indexes 0 to 50.
    constexpr std::size_t kExportedLast = 50;
    FittedCurve curve;
    // A one-compartment oral fit without a coefficient would evaluate to 0 everywhere, so no curve
    // is made.
    const bool oralWithoutForm = s.PkRoute == 3 && s.PkCompartments == 1 && !OralCurveCoefficient(s);
    if (!HasCompartmentModel(s) || oralWithoutForm || steps < 1 || s.DataTime2.size() < 2)
        return curve;
    const double from = s.DataTime2.front();
    // The span ends at DataTime2[50], or at its last element when there are fewer than 51.
    const double to = s.DataTime2[std::min(kExportedLast, s.DataTime2.size() - 1)];
    // The negated test also rejects NaN times.
    if (!(to > from))
        return curve;
    std::vector<double>& times = curve.Times;
    // Example: steps 4 over 0..8 h gives 0, 2, 4, 6, 8. Adding an observed time of 3 h and an
    // infusion end of 1 h gives 0, 1, 2, 3, 4, 6, 8 after sorting.
    for (int i = 0; i <= steps; ++i)
        times.push_back(from + (to - from) * i / steps);
    const auto add = [&](double t) {
        if (t > from && t < to)
            times.push_back(t);
    };
    // LastTimeIndex + 1 is capped at the size of TimePoints, so no index past its end is read; a
    // negative count reads none.
    const int observed = std::min<int>(s.LastTimeIndex + 1, int(s.TimePoints.size()));
    for (int i = 0; i < observed; ++i)
        add(s.TimePoints[std::size_t(i)]);
    if (s.PkRoute == 2)
        add(s.PkInfusionTime);
    std::sort(times.begin(), times.end());
    // Sorting and then removing equal neighbours drops an observed time that falls exactly on a
    // grid step, so the times rise strictly.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    curve.Values.reserve(times.size());
    for (const double t : times)
        curve.Values.push_back(CompartmentFitValue(s, t));
    return curve;
}
