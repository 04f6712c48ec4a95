#include "fitequation.h"

#include "modelstate.h"
#include "numberformat.h"
#include "units.h"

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
    const double f = BloodConcDisplayFactor(s);
    const auto coefficient = [&](double value) {
        return FormatLocaleDouble(f * value, kFmtFixed2, separator);
    };
    const auto c = [&](int k) { return coefficient(s.FitCoef[std::size_t(k)]); };
    const auto r = [&](int k) { return FormatLocaleDouble(s.FitCoef[std::size_t(k)], kFmtFixed5, separator); };
    QString equation = QStringLiteral("Cp(t)=");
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
    for (int j = 0; j < pairs; ++j) {
        const int k = first + 2 * j;
        if (k > 0)
            equation += QStringLiteral("+");
        equation += route == 2 ? c(k) + QStringLiteral("*exp{-") + r(k + 1) + QStringLiteral("*(t-T)}")
                               : c(k) + QStringLiteral("*exp(-") + r(k + 1) + QStringLiteral("*t)");
    }
    return equation;
}
