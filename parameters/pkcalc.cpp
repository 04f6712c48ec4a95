/*
 * Turns a bolus curve's coefficients and exponents, or AUC and MRT, into compartment volumes and
 * rate constants. CalculatePkParameters first checks the inputs with PkCalcMissingInputs, converts
 * the dose and the concentrations to mcg and mcg/mL, then picks one, two or three compartments by
 * which of B, beta, C and gamma are positive. A solver or the final Physical check returns a
 * Refused result carrying a message instead of parameters, and only a result that passes Physical
 * is marked ok.
 */
#include "pkcalc.h"

#include "units.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

// NaN fails both tests, so an unreadable value counts like 0 or a negative one.
bool Positive(double value) { return std::isfinite(value) && value > 0; }

// A refused result keeps ok false and every parameter 0; only the message is set.
PkCalcResult Refused(const QString& message)
{
    PkCalcResult result;
    result.message = message;
    return result;
}

// The parameters of a model must all be finite and none negative, else the curve does not
// come from a compartment model with these exponents.
bool Physical(const PkCalcResult& r)
{
    for (double value : {r.V1, r.V2, r.V3, r.K10, r.K12, r.K21, r.K13, r.K31}) {
        if (!std::isfinite(value) || value < 0)
            return false;
    }
    // V1 and K10 must be strictly positive because the central compartment is in every model; the
    // other parameters may be 0 in models with fewer compartments.
    return r.V1 > 0 && r.K10 > 0;
}

const char* const kConcUnitNames[] = {"mg/mL", "mcg/mL", "ng/mL", "pg/mL"};
const char* const kTimeUnitNames[] = {"h", "min", "s"};

template <std::size_t N> QString UnitName(const char* const (&names)[N], int index)
{
    // An index outside the list gives an empty name, so the unit text reads "[]" instead of
    // reading past the array.
    return index >= 0 && std::size_t(index) < N ? QLatin1String(names[index]) : QString();
}

const QString kNoModel = QStringLiteral("These coefficients and exponents give no compartment model with "
                                        "positive parameters. Check the input values.");
const QString kEqualExponents = QStringLiteral("The exponents must differ from each other.");

PkCalcResult OneCompartment(double dose, double a, double alpha)
{
    PkCalcResult r;
    r.compartments = 1;
    // At t = 0 the curve gives C0 = A, so V1 = dose / A: 1000 mcg over 10 mcg/mL gives 100 mL.
    r.V1 = dose / a;
    r.K10 = alpha;
    return r;
}

PkCalcResult TwoCompartments(double dose, double a, double b, double alpha, double beta)
{
    if (alpha == beta)
        return Refused(kEqualExponents);
    PkCalcResult r;
    r.compartments = 2;
    r.V1 = dose / (a + b);
    // Example: A = B = 1, alpha = 2, beta = 1 give K21 = 1.5, K10 = 2 / 1.5 = 1.333 and K12 = 3 -
    // 2.833 = 0.167.
    r.K21 = (a * beta + b * alpha) / (a + b);
    r.K10 = (alpha * beta) / r.K21;
    r.K12 = (alpha + beta) - (r.K21 + r.K10);
    r.V2 = (r.V1 * r.K12) / r.K21;
    return r;
}

PkCalcResult ThreeCompartments(double dose, double a, double b, double c, double alpha, double beta, double gamma)
{
    if (alpha == beta || beta == gamma || gamma == alpha)
        return Refused(kEqualExponents);
    const double sum = (a + b) + c;
    // K21 and K31 are the roots of x^2 - S x + P = 0.
    const double s = (alpha * c + alpha * b + gamma * a + gamma * b + beta * a + beta * c) / sum;
    const double p = (alpha * beta * c + alpha * gamma * b + beta * gamma * a) / sum;
    const double discriminant = s * s - 4 * p;
    // Written as !(d > 0) so that a NaN discriminant is refused too; 0 is refused because it would
    // make K21 equal K31.
    if (!(discriminant > 0))
        return Refused(kNoModel);
    PkCalcResult r;
    r.compartments = 3;
    r.V1 = dose / sum;
    const double root = std::sqrt(discriminant);
    // K21 takes the larger root and K31 the smaller, so K31 - K21 in the K12 denominator is
    // negative and, once the discriminant is positive, never 0.
    r.K21 = (s + root) / 2;
    r.K31 = (s - root) / 2;
    r.K10 = (alpha * beta * gamma) / (r.K21 * r.K31);
    r.K12 =
        (alpha * beta + beta * gamma + gamma * alpha - (alpha + beta + gamma) * r.K21 - r.K10 * r.K31 + r.K21 * r.K21)
        / (r.K31 - r.K21);
    // K13 makes the five rate constants add up to the sum of the three exponents.
    r.K13 = (alpha + beta + gamma) - (((r.K10 + r.K12) + r.K21) + r.K31);
    r.V2 = (r.V1 * r.K12) / r.K21;
    r.V3 = (r.V1 * r.K13) / r.K31;
    return r;
}

}  // namespace

double PkUnitToMicrograms(int index) { return UnitFactor(UnitKind::Mass, index); }

std::vector<PkInput> PkCalcMissingInputs(const PkCalcInputs& in)
{
    // The method decides which pair is required besides the dose; B, C, beta and gamma are never
    // required, because they only add compartments.
    const bool moments = in.method == kPkMomentAnalysis;
    const std::pair<PkInput, double> wanted[] = {
        {PkInput::Dose, in.dose},
        {moments ? PkInput::Auc : PkInput::A, moments ? in.auc : in.a},
        {moments ? PkInput::Mrt : PkInput::Alpha, moments ? in.mrt : in.alpha}};
    std::vector<PkInput> missing;
    for (const auto& [input, value] : wanted) {
        if (!Positive(value))
            missing.push_back(input);
    }
    return missing;
}

bool PkCalcInputsReady(const PkCalcInputs& in) { return PkCalcMissingInputs(in).empty(); }

QString PkConcUnitText(int concUnit)
{
    return QLatin1Char('[') + UnitName(kConcUnitNames, concUnit) + QLatin1Char(']');
}

QString PkTimeUnitText(int timeUnit)
{
    return QLatin1Char('[') + UnitName(kTimeUnitNames, timeUnit) + QLatin1Char(']');
}

QString PkAucUnitText(int concUnit, int timeUnit)
{
    return QStringLiteral("[(") + UnitName(kConcUnitNames, concUnit) + QStringLiteral(")*")
           + UnitName(kTimeUnitNames, timeUnit) + QLatin1Char(']');
}

PkCalcResult CalculatePkParameters(const PkCalcInputs& in)
{
    if (!PkCalcInputsReady(in))
        return Refused(QStringLiteral("The dose and the values of the chosen method must be greater than 0."));
    // With the dose in mcg and the concentrations in mcg/mL, V1 comes out in mL; the rate
    // constants keep the time unit of the inputs.
    const double dose = PkUnitToMicrograms(in.doseUnit) * in.dose;
    const double toMcgPerMl = PkUnitToMicrograms(in.concUnit);
    PkCalcResult r;
    if (in.method == kPkMomentAnalysis) {
        // AUC is entered in the concentration unit times the time unit, so it takes the same
        // concentration factor as A, B and C.
        r.compartments = 1;
        // V1 = dose x MRT / AUC and K10 = 1 / MRT: 1000 mcg, AUC 20 (mcg/mL)h and MRT 2 h give V1
        // = 100 mL and K10 = 0.5 per hour.
        r.V1 = (dose / (toMcgPerMl * in.auc)) * in.mrt;
        r.K10 = 1 / in.mrt;
    } else {
        const double a = toMcgPerMl * in.a;
        const double b = toMcgPerMl * in.b;
        const double c = toMcgPerMl * in.c;
        // A positive B paired with a non-positive beta, or C without gamma, drops that term and
        // falls back to fewer compartments.
        if (Positive(b) && Positive(in.beta)) {
            if (Positive(c) && Positive(in.gamma))
                r = ThreeCompartments(dose, a, b, c, in.alpha, in.beta, in.gamma);
            else
                r = TwoCompartments(dose, a, b, in.alpha, in.beta);
        } else {
            r = OneCompartment(dose, a, in.alpha);
        }
        // Only a solver's refusal sets a message here, and it is returned as it stands.
        if (!r.message.isEmpty())
            return r;
    }
    // Rejects coefficients that yield a negative K12, K13, V2 or V3, which no compartment model
    // can produce.
    if (!Physical(r))
        return Refused(kNoModel);
    r.ok = true;
    return r;
}
