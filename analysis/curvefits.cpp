#include "curvefits.h"

#include "observeddata.h"

#include "captions.h"
#include "exchangefiles.h"
#include "fitequation.h"
#include "numberformat.h"

#include <algorithm>

namespace {

// Every fit needs three observed points, the fewest the fitter can test a curve against.
constexpr int kFewestFitPoints = 3;

AnalysisInputCheck Refused(const char* caption, int box) { return {false, QString::fromUtf8(caption), box}; }

// Enough points, in order: the fitter's start values and the span of its curve take the
// points as they come.
AnalysisInputCheck CheckPoints(const ModelState& s)
{
    if (ObservedPointCount(s, 0) < kFewestFitPoints)
        return {false, kLackOfDataPoints, -1};
    if (const QString unordered = PointOutOfOrder(s, 0); !unordered.isEmpty())
        return {false, unordered, -1};
    return {};
}

// The fitted values of the state's data type at the observed points.
const std::vector<double>& FittedValues(const ModelState& s) { return s.DataType == 2 ? s.AmountC : s.BloodConcC; }
const std::vector<double>& ObservedMeans(const ModelState& s) { return s.DataType == 2 ? s.AmountA : s.BloodConcA; }

}  // namespace

AnalysisInputCheck CheckReleaseFit(const ModelState& s)
{
    if (!(s.MatrixThickness > 0))
        return Refused("Thickness of Matrix, L [cm]:", 0);
    if (!(s.MatrixLoading > 0))
        return Refused("Loading Amount, Q(inf.) [mcg/cm2]:", 1);
    const AnalysisInputCheck points = CheckPoints(s);
    if (!points.Ok)
        return points;
    // The model's release rises to the loading and no higher. Means up to a tenth above it
    // are the scatter of the assay and of a matrix's content around its nominal loading;
    // beyond that the data contradict the loading typed, and any Dm fitted to them would be
    // that of a curve that misses them.
    constexpr double kLoadingMargin = 1.1;
    const QChar separator = s.DecimalComma == 1 ? QChar(',') : QChar('.');
    const auto amount = [&](double v) { return FormatLocaleDouble(v, kFmtExponent, separator); };
    const int count = ObservedPointCount(s, 0);
    for (std::size_t i = 0; i < std::size_t(count) && i < s.AmountA.size(); ++i) {
        if (s.AmountA[i] > kLoadingMargin * s.MatrixLoading)
            return {false,
                    QStringLiteral("Point %1: the mean released, %2 [mcg/cm2], exceeds the Loading Amount, Q(inf.), "
                                   "of %3 [mcg/cm2] by more than a tenth. A matrix releases no more than it holds, so "
                                   "the data cannot be fitted with this loading.")
                        .arg(i + 1)
                        .arg(amount(s.AmountA[i]), amount(s.MatrixLoading)),
                    -1};
    }
    return {};
}

AnalysisInputCheck CheckCompartmentFit(const ModelState& s)
{
    if (!(s.PkDose > 0))
        return {false, QStringLiteral("Dose ") + AmountUnitName[s.PkDoseUnit], 0};
    if (s.PkRoute == 2 && !(s.PkInfusionTime > 0))
        return Refused("Infusion Time [h]", 1);
    if (s.PkRoute == 3 && !(s.PkBioavailability > 0))
        return Refused("Bioavailability [%]", 2);
    return CheckPoints(s);
}

AnalysisInputCheck CheckFickFit(const ModelState& s)
{
    if (!(s.FickApplicationTime > 0))
        return Refused("Application Time, t [h]:", 0);
    if (!(s.EstimationData.ThicknessSC > 0))
        return Refused("Skin Thickness, L [cm]:", 1);
    if (!(s.FickVehicleConc > 0))
        return Refused("Vehicle Conc., Cveh [mcg/mL]:", 2);
    return CheckPoints(s);
}

AnalysisInputCheck CheckCurveFit(const ModelState& s, CurveFitKind kind)
{
    switch (kind) {
    case CurveFitKind::Release:
        return CheckReleaseFit(s);
    case CurveFitKind::Compartments:
        return CheckCompartmentFit(s);
    case CurveFitKind::SkinProfile:
        return CheckFickFit(s);
    }
    return {};
}

FileResult RunCurveFit(ModelState& s, CurveFitKind kind, const EngineCall& curveFit)
{
    return RunExchange([&] { return WriteCurveFitExchange(s, qint16(kind)); }, curveFit,
                       [&] { return ReadCurveFitExchange(s); });
}

void ClearCurveFit(ModelState& s)
{
    ResultMaximaRecord& r = s.ResultMaxima;
    std::vector<double>* fitted = nullptr;
    std::vector<double>* curve = nullptr;
    if (s.DataType == 2) {
        s.MatrixDiffusivity = 0;
        r.ReleaseFit = 0;
        fitted = &s.AmountC;
        curve = &s.AmountB;
    } else if (s.DataType == 3 && s.PkRoute != 0) {
        s.FitCoef.fill(0);
        s.PkModelParam.fill(0);
        r.PkFit = 0;
        fitted = &s.BloodConcC;
        curve = &s.BloodConcB;
    } else if (s.DataType == 4) {
        std::fill(s.FitCoef.begin(), s.FitCoef.begin() + 3, 0.0);
        r.DistributionFit = 0;
        fitted = &s.BloodConcC;
        curve = &s.BloodConcB;
    } else {
        return;
    }
    for (std::vector<double>* v : {fitted, curve, &s.DataError2, &s.DataTime2})
        std::fill(v->begin(), v->end(), 0.0);
    s.FitSS = 0;
    s.FitAIC = 0;
    s.FitErrorFlag = 0;
}

bool HasCurveFit(const ModelState& s)
{
    switch (s.DataType) {
    case 2:
        return s.FitErrorFlag == 0 && s.ResultMaxima.ReleaseFit > 0;
    case 3:
        return HasCompartmentFit(s);
    case 4:
        return s.FitErrorFlag == 0 && s.ResultMaxima.DistributionFit > 0;
    default:
        return false;
    }
}

FittedDataTable FittedDataOf(const ModelState& s, QChar separator)
{
    const DataGridUnits units = DataGridUnitsOf(s);
    FittedDataTable table;
    // The blanks widen the last column, as every column is as wide as its header.
    table.Headers = {units.XHeader, QStringLiteral("Exp. Data ") + units.YCaption,
                     QStringLiteral("Fitted Data ") + units.YCaption, QStringLiteral("Error [%]          ")};
    const bool fitted = HasCurveFit(s);
    const std::vector<double>& fit = FittedValues(s);
    const std::vector<double>& mean = ObservedMeans(s);
    const auto exponent = [&](double v) { return FormatLocaleDouble(v, kFmtExponent, separator); };
    const int points = ObservedPointCount(s, 0);
    for (std::size_t i = 0; i < std::size_t(points) && i < s.TimePoints.size() && i < mean.size(); ++i) {
        QStringList row{FormatLocaleDouble(units.XFactor * s.TimePoints[i], units.XFormat, separator),
                        exponent(units.YFactor * mean[i])};
        if (fitted && i < fit.size() && i < s.DataError2.size())
            row << exponent(units.YFactor * fit[i]) << exponent(s.DataError2[i]);
        table.Rows.append(row);
    }
    return table;
}
