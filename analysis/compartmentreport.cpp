#include "compartmentreport.h"

#include "captions.h"
#include "fitequation.h"
#include "modelstate.h"
#include "numberformat.h"

#include <optional>
#include <span>

namespace {

// The engine hands the fitted values back with six significant digits; a concentration shows
// those and no more, as the exponent form of the rates does.
constexpr int kFittedDigits = 6;

// The model equation by route (1 bolus, 2 infusion, 3 oral) and compartment count.
const char* const kModelEquations[3][3] = {
    {"Cp(t)=C0*exp(-K10*t)", "Cp(t)=A*exp(-alpha*t)+B*exp(-beta*t)",
     "Cp(t)=A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)"},
    {"Cp(t)=A*{1-exp(-K10*T)}*exp{-K10*(t-T)} after infusion (T: infusion time)",
     "Cp(t)=A*exp{-alpha*(t-T)}+B*exp{-beta*(t-T)} after infusion (T: infusion time)",
     "Cp(t)=A*exp{-alpha*(t-T)}+B*exp{-beta*(t-T)}+C*exp{-gamma*(t-T)} after infusion (T: infusion time)"},
    {"Cp(t)=A*{exp(-K10*t)-exp(-Ka*t)}", "Cp(t)=-C*exp(-Ka*t)+A*exp(-alpha*t)+B*exp(-beta*t)",
     "Cp(t)=-D*exp(-Ka*t)+A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)"},
};

// One coefficient line: a concentration (its name, then the unit) or an exponent (its caption).
struct CoefficientLine {
    bool Concentration;
    const char* Name;
};

constexpr CoefficientLine C(const char* name) { return {true, name}; }
constexpr CoefficientLine R(const char* name) { return {false, name}; }

// The coefficient lines in FitCoef order, by route and compartment count.
std::span<const CoefficientLine> CoefficientLines(int route, int compartments)
{
    static constexpr CoefficientLine kBolus1[] = {C("C0 "), R("K10 [1/h] = ")};
    static constexpr CoefficientLine kInfusion1[] = {C("A "), R("K10 [1/h] = ")};
    static constexpr CoefficientLine kOral1[] = {C("A "), R("K10 [1/h] = "), R("Ka [1/h] = ")};
    static constexpr CoefficientLine kTwo[] = {C("A "), R("alpha [1/h] = "), C("B "), R("beta [1/h] = ")};
    static constexpr CoefficientLine kThree[] = {C("A "), R("alpha [1/h] = "), C("B "), R("beta [1/h] = "),
                                                 C("C "), R("gamma [1/h] = ")};
    static constexpr CoefficientLine kOral2[] = {C("C "), R("Ka [1/h] = "),  C("A "), R("alpha [1/h] = "),
                                                 C("B "), R("beta [1/h] = ")};
    static constexpr CoefficientLine kOral3[] = {C("D "), R("Ka [1/h] = "),   C("A "), R("alpha [1/h] = "),
                                                 C("B "), R("beta [1/h] = "), C("C "), R("gamma [1/h] = ")};
    using List = std::span<const CoefficientLine>;
    if (route == 3)
        return compartments == 1 ? List(kOral1) : compartments == 2 ? List(kOral2) : List(kOral3);
    if (compartments == 1)
        return route == 1 ? List(kBolus1) : List(kInfusion1);
    return compartments == 2 ? List(kTwo) : List(kThree);
}

// The model parameters after V1: caption and index into PkModelParam.
struct ParameterLine {
    const char* Caption;
    int Index;
};

std::span<const ParameterLine> ParameterLines(int compartments)
{
    static constexpr ParameterLine kOne[] = {{"K10 [1/s] = ", 3}};
    static constexpr ParameterLine kTwo[] = {
        {"V2 [mL] = ", 1}, {"K10 [1/s] = ", 3}, {"K12 [1/s] = ", 4}, {"K21 [1/s] = ", 5}};
    static constexpr ParameterLine kThree[] = {{"V2 [mL] = ", 1},   {"V3 [mL] = ", 2},   {"K10 [1/s] = ", 3},
                                               {"K12 [1/s] = ", 4}, {"K21 [1/s] = ", 5}, {"K13 [1/s] = ", 6},
                                               {"K31 [1/s] = ", 7}};
    using List = std::span<const ParameterLine>;
    return compartments == 1 ? List(kOne) : compartments == 2 ? List(kTwo) : List(kThree);
}

}  // namespace

QStringList CompartmentFitReport(const ModelState& s, QChar separator)
{
    if (!HasCompartmentModel(s))
        return {};
    const int route = s.PkRoute;
    const int compartments = s.PkCompartments;
    const double f = BloodConcDisplayFactor(s);
    const auto exponent = [&](double v) { return FormatLocaleDouble(v, kFmtExponent, separator); };
    QStringList lines{QStringLiteral("+++ Curve Fitting is Completed +++"),
                      QString::fromLatin1(kModelEquations[route - 1][compartments - 1]), QString()};
    // The one-compartment oral A is the coefficient of the equation above, so that the two
    // give the fitted curve; the engine's F D / V1 is not.
    const bool oralOne = route == 3 && compartments == 1;
    std::size_t k = 0;
    for (const CoefficientLine& line : CoefficientLines(route, compartments)) {
        const std::size_t index = k++;
        const QString name = QString::fromLatin1(line.Name);
        if (!line.Concentration) {
            lines.append(name + exponent(s.FitCoef[index]));
            continue;
        }
        const std::optional<double> value = oralOne && index == 0 ? OralCurveCoefficient(s)
                                                                  : std::optional<double>(s.FitCoef[index]);
        lines.append(
            name + BloodConcUnitName[s.BloodConcUnit] + QStringLiteral(" = ")
            + (value ? FormatSignificantDouble(f * *value, kFittedDigits, separator) : QStringLiteral("undefined")));
    }
    lines << CompartmentFitEquation(s, separator) << QString() << QStringLiteral("SS = ") + exponent(s.FitSS)
          << QStringLiteral("AIC = ") + exponent(s.FitAIC) << QString()
          << QStringLiteral("V1 [mL] = ") + exponent(s.PkModelParam[0]);
    for (const ParameterLine& line : ParameterLines(compartments))
        lines.append(QString::fromLatin1(line.Caption) + exponent(s.PkModelParam[std::size_t(line.Index)]));
    return lines;
}
