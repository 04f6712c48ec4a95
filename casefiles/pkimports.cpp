#include "pkimports.h"

#include "captions.h"
#include "filenumber.h"
#include "fitequation.h"
#include "modelstate.h"
#include "units.h"

#include <QFileInfo>

#include <optional>
#include <string>

namespace {

constexpr qint16 kPharmacokinetics = 3;
constexpr qint16 kTransdermal = 0;
constexpr qint16 kBolus = 1;
constexpr qint16 kInfusion = 2;

// A fit keeps its dose in mcg, the deconvolution takes it in mg.
constexpr int kDosePlacesToMg = -3;

// Places the decimal point of a blood concentration moves from unit `from` to unit `to`
// (0 mg/mL .. 3 pg/mL): one unit down is a thousand times the number.
int PlacesBetween(qint16 from, qint16 to) { return 3 * (to - from); }

// `value` with its decimal point moved `places` to the right: the shortest digits of the
// value itself, so that 4.75E-12 becomes 4.75E-09 and not the product of two doubles,
// 4.7499999999999995E-09. None beyond the range of doubles.
std::optional<double> ShiftDecimalPoint(double value, int places)
{
    const std::string digits = FormatFileDouble(value);
    const std::size_t e = digits.find('e');
    const int exponent = e == std::string::npos ? 0 : std::stoi(digits.substr(e + 1));
    return ParseFileDouble(digits.substr(0, e) + 'e' + std::to_string(exponent + places));
}

FileResult NotImported(const QString& fileName, const QString& why)
{
    return FileResult::Failure(QStringLiteral("\"%1\" was not imported: %2.").arg(QFileInfo(fileName).fileName(), why));
}

// Why a pharmacokinetic data file of a route with a compartment model holds no fit to take;
// empty when it holds one.
QString WhyNoFit(const ModelState& s)
{
    if (s.FitErrorFlag != 0)
        return QStringLiteral("the last curve fit of its blood concentrations failed");
    if (!HasCompartmentFit(s))
        return QStringLiteral("its blood concentrations have not been fitted to a compartment model");
    return {};
}

// What the deconvolution's inputs of a transdermal file lack to make an intravenous response:
// a sum A + B + C and an i.v. dose above 0. Empty when they hold both.
QString MissingResponse(const ModelState& s)
{
    const bool response = s.FitCoef[0] + s.FitCoef[2] + s.FitCoef[4] > 0;
    const bool dose = s.FitCoef[6] > 0;
    if (!response && !dose)
        return QStringLiteral("neither the sum A + B + C nor the i.v. dose is above 0");
    if (!response)
        return QStringLiteral("the sum A + B + C is not above 0");
    if (!dose)
        return QStringLiteral("the i.v. dose is not above 0");
    return {};
}

// Whether term `k` (0 .. 5: A, alpha, B, beta, C, gamma) belongs to a fit of `compartments`.
bool FittedTerm(int k, int compartments) { return k / 2 < compartments; }

// Whether PkModelParam `k` (V1, V2, V3, K10, K12, K21, K13, K31) belongs to a model of
// `compartments`: V1 and K10 to every one, V2, K12 and K21 from two on, V3, K13 and K31 to three.
bool ModelParameter(int k, int compartments)
{
    constexpr int kFirstCount[8] = {1, 2, 3, 1, 2, 2, 3, 3};
    return kFirstCount[k] <= compartments;
}

}  // namespace

FileResult IntravenousResponseOf(const ModelState& s, const QString& fileName, qint16 unit,
                                 IntravenousResponse& response)
{
    if (s.DataType != kPharmacokinetics)
        return NotImported(fileName, QStringLiteral("it holds no pharmacokinetic data"));
    if (s.PkRoute > kBolus)
        return NotImported(fileName, QStringLiteral("it holds data of %1, whose fit does not describe the response to "
                                                    "an i.v. bolus injection that the deconvolution takes")
                                         .arg(s.PkRoute == kInfusion ? QStringLiteral("a continuous i.v. infusion")
                                                                     : QStringLiteral("oral administration")));
    IntravenousResponse read;
    int placesToUnit = 0;
    if (s.PkRoute == kTransdermal) {
        // The deconvolution's own inputs, in the unit its data are shown in.
        if (const QString missing = MissingResponse(s); !missing.isEmpty())
            return NotImported(fileName,
                               QStringLiteral("its transdermal data hold no intravenous response: ") + missing);
        for (int k = 0; k < 6; ++k)
            read.Terms[std::size_t(k)] = s.FitCoef[std::size_t(k)];
        read.Dose = s.FitCoef[6];
        placesToUnit = PlacesBetween(s.BloodConcUnit, unit);
    } else {
        if (const QString why = WhyNoFit(s); !why.isEmpty())
            return NotImported(fileName, why);
        for (int k = 0; k < 6; ++k)
            read.Terms[std::size_t(k)] = FittedTerm(k, s.PkCompartments) ? s.FitCoef[std::size_t(k)] : 0.0;
        const std::optional<double> dose = ShiftDecimalPoint(s.PkDose, kDosePlacesToMg);
        if (!dose)
            return NotImported(fileName, QStringLiteral("its dose cannot be given in mg"));
        read.Dose = *dose;
        placesToUnit = PlacesBetween(qint16(BaseUnitIndex(UnitKind::Mass)), unit);
    }
    for (const int k : {0, 2, 4}) {
        const std::optional<double> inUnit = ShiftDecimalPoint(read.Terms[std::size_t(k)], placesToUnit);
        if (!inUnit)
            return NotImported(fileName, QStringLiteral("its %1 cannot be given in %2")
                                             .arg(QString(QLatin1Char("ABC"[k / 2])), BloodConcUnitName[unit]));
        read.Terms[std::size_t(k)] = *inUnit;
    }
    response = read;
    return {};
}

FileResult CompartmentParametersOf(const ModelState& s, const QString& fileName, std::array<double, 8>& parameters)
{
    if (s.DataType != kPharmacokinetics)
        return NotImported(fileName, QStringLiteral("it holds no pharmacokinetic data"));
    if (s.PkRoute == kTransdermal)
        return NotImported(fileName, QStringLiteral("its transdermal blood concentrations are not fitted to a "
                                                    "compartment model, so it holds no V1 to K31"));
    if (const QString why = WhyNoFit(s); !why.isEmpty())
        return NotImported(fileName, why);
    for (int k = 0; k < 8; ++k)
        parameters[std::size_t(k)] = ModelParameter(k, s.PkCompartments) ? s.PkModelParam[std::size_t(k)] : 0.0;
    return {};
}
