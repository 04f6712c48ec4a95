#include "analysisruns.h"

#include "observeddata.h"

#include "captions.h"
#include "exchangefiles.h"
#include "numberformat.h"
#include "units.h"

#include <array>
#include <cmath>

FileResult RunExchange(const std::function<FileResult()>& write, const EngineCall& call,
                       const std::function<FileResult()>& read)
{
    if (FileResult written = write(); !written.ok)
        return written;
    QString message;
    if (!call(message))
        return FileResult::Failure(message);
    return read();
}

namespace {

double At(const std::vector<double>& values, int i)
{
    return i >= 0 && std::size_t(i) < values.size() ? values[std::size_t(i)] : 0.0;
}

// The mark the engine leaves in a ratio it could not form.
constexpr double kNotFormed = -1.0;

}  // namespace

FileResult RunRegression(ModelState& s, qint16 set, const EngineCall& regression)
{
    const int points = ObservedPointCount(s, set);
    const int last = points - 1;
    const bool automatic = (set == 1 ? s.RegAutoMode2 : s.RegAutoMode) == 1;
    const int window = set == 1 ? s.RegPoints2 : s.RegPoints;
    if (points < 2 || (automatic && last < 3))
        return FileResult::Failure(kLackOfDataPoints);
    if (!automatic && (window < 2 || window > points))
        return FileResult::Failure(
            QStringLiteral("The data points for the regression must be from 2 to %1.").arg(points));
    // A window across a point out of order would pass for a steady state of the data.
    if (const QString unordered = PointOutOfOrder(s, set); !unordered.isEmpty())
        return FileResult::Failure(unordered);
    FileResult run = RunExchange([&] { return WriteSkinPermExchange(s, set); }, regression,
                                 [&] { return ReadSkinPermExchange(s, set); });
    if (run.ok && automatic && (set == 1 ? s.RegWindowCount2 : s.RegWindowCount) == 0)
        return FileResult::Failure(kLackOfDataPoints);
    return run;
}

void ClearRegression(ModelState& s, qint16 set)
{
    const bool second = set == 1;
    (second ? s.RegWindowCount2 : s.RegWindowCount) = 0;
    (second ? s.RegSelected2 : s.RegSelected) = 0;
    (second ? s.RegStart2 : s.RegStart) = 0;
    for (std::vector<double>* v : second ? std::array{&s.RegSlope2, &s.RegIntercept2, &s.RegLagTime2, &s.RegRSquared2}
                                         : std::array{&s.RegSlope, &s.RegIntercept, &s.RegLagTime, &s.RegRSquared})
        v->assign(1, 0.0);
}

RegressionList RegressionListOf(const ModelState& s, qint16 set, QChar separator)
{
    const bool second = set == 1;
    const qint16 last = second ? s.DataCount2 : s.LastTimeIndex;
    const qint16 points = second ? s.RegPoints2 : s.RegPoints;
    const bool automatic = (second ? s.RegAutoMode2 : s.RegAutoMode) == 1;
    const qint16 windows = second ? s.RegWindowCount2 : s.RegWindowCount;
    const std::vector<double>& time = second ? s.DataTime2 : s.TimePoints;
    const std::vector<double>& slope = second ? s.RegSlope2 : s.RegSlope;
    const std::vector<double>& lag = second ? s.RegLagTime2 : s.RegLagTime;
    const std::vector<double>& r2 = second ? s.RegRSquared2 : s.RegRSquared;
    const double f = AmountFactor(s.AmountUnit);
    const auto line = [&](int from, int row) {
        return FormatLocaleDouble(time[std::size_t(from)], kFmtFixed2, separator) + QStringLiteral(" - ")
               + FormatLocaleDouble(time[std::size_t(from + points - 1)], kFmtFixed2, separator) + QStringLiteral(": ")
               + FormatLocaleDouble(f * slope[std::size_t(row)], kFmtFixed5, separator) + QStringLiteral(", ")
               + FormatLocaleDouble(lag[std::size_t(row)], kFmtFixed5, separator) + QStringLiteral(", ")
               + FormatLocaleDouble(r2[std::size_t(row)], kFmtFixed5, separator);
    };
    // A row is listed only when every value it names is there.
    const auto complete = [&](int from, int row) {
        return from >= 0 && row >= 0 && std::size_t(from + points - 1) < time.size() && points >= 1
               && std::size_t(row) < slope.size() && std::size_t(row) < lag.size() && std::size_t(row) < r2.size();
    };
    RegressionList list;
    if (last > 0 && (points >= 2 || automatic) && PointOutOfOrder(s, set).isEmpty()) {
        if (!automatic) {
            for (int i = 0; i < windows && complete(i, i); ++i)
                list.Lines.append(line(i, i));
        } else if (windows >= 1 && complete(second ? s.RegStart2 : s.RegStart, 0)) {
            list.Lines.append(line(second ? s.RegStart2 : s.RegStart, 0));
        }
    }
    const int remembered = second ? s.RegSelected2 : s.RegSelected;
    list.Selected = std::min(remembered, int(list.Lines.size()) - 1);
    return list;
}

QString WindowsOutOfOrder(const ModelState& s, qint16 set)
{
    if ((set == 1 ? s.RegWindowCount2 : s.RegWindowCount) <= 0)
        return {};
    const QString unordered = PointOutOfOrder(s, set);
    if (unordered.isEmpty())
        return {};
    const QString data = s.AnalysisLayers != 1 ? QStringLiteral("data")
                         : set == 1            ? QStringLiteral("stripped skin data")
                                               : QStringLiteral("intact skin data");
    return unordered + QStringLiteral(" The regression windows saved with the %1 are removed.").arg(data);
}

FileResult RunSurfaceProfile(ModelState& s, const EngineCall& surfaceProfile)
{
    if (ObservedPointCount(s, 0) == 0) {
        s.CsCourseCount = 0;
        s.CsCourseTime = {0.0};
        s.AmountC = {1.0};
        return {};
    }
    // Data out of order get the engine's mark for a course it cannot form, without the engine.
    if (const QString unordered = PointOutOfOrder(s, 0); !unordered.isEmpty()) {
        s.CsCourseCount = 0;
        s.CsCourseTime = {0.0};
        s.AmountC = {kNotFormed};
        return FileResult::Failure(unordered);
    }
    const FileResult run = RunExchange([&] { return WriteSkinPermExchange(s, 2); }, surfaceProfile,
                                       [&] { return ReadSkinPermExchange(s, 2); });
    if (run.ok && !CsCourseAnalysed(s))
        return FileResult::Failure(kCalculationError);
    return run;
}

QList<QStringList> SurfaceProfileRows(const ModelState& s, QChar separator)
{
    const auto fixed2 = [&](double v) { return FormatLocaleDouble(v, kFmtFixed2, separator); };
    QList<QStringList> rows;
    if (s.CsCourseCount <= 0) {
        rows.append({fixed2(0) + QStringLiteral(" - ") + fixed2(0),
                     FormatLocaleDouble(At(s.AmountC, 0), kFmtFixed5, separator)});
        return rows;
    }
    for (int i = 1; i <= s.CsCourseCount; ++i)
        rows.append({fixed2(At(s.CsCourseTime, i - 1)) + QStringLiteral(" - ") + fixed2(At(s.CsCourseTime, i)),
                     FormatLocaleDouble(At(s.AmountC, i), kFmtFixed5, separator)});
    return rows;
}

FileResult RunCumulativeAuc(ModelState& s, const EngineCall& auc)
{
    if (ObservedPointCount(s, 0) == 0) {
        s.CumAucA.assign(std::size_t(s.LastTimeIndex) + 1, 0.0);
        return {};
    }
    // The case holds no area of these data until the engine's are read back: data out of order,
    // and a run that fails, leave every area marked as the engine marks those it cannot sum.
    MarkPkAucNotFormed(s);
    if (const QString unordered = PointOutOfOrder(s, 0); !unordered.isEmpty())
        return FileResult::Failure(unordered);
    const FileResult run =
        RunExchange([&] { return WritePkAucExchange(s); }, auc, [&] { return ReadPkAucExchange(s); });
    if (run.ok && !PkAucAnalysed(s))
        return FileResult::Failure(kCalculationError);
    return run;
}

bool FormReadPkAuc(ModelState& s, const EngineCall& auc, QString* unformed)
{
    // Only a transdermal data case has areas formed from its data alone; any other case, a long
    // simulation's included, is left as read.
    if (s.CaseMode == 0 || s.DataType != 3 || s.PkRoute != 0)
        return false;
    const std::vector<double> read = s.CumAucA;
    if (const FileResult formed = RunCumulativeAuc(s, auc); !formed.ok && unformed != nullptr)
        *unformed = formed.message;
    s.AucRange = {0, s.LastTimeIndex};
    return s.CumAucA != read;
}

namespace {

// Re-expresses the A, B and C of FitCoef (0, 2, 4) from blood-concentration unit `from` in unit
// `to`: a concentration per mL changes unit as its mass does, by a whole power of 1000.
void ConvertResponse(ModelState& s, qint16 from, qint16 to)
{
    for (const std::size_t i : {0, 2, 4})
        s.FitCoef[i] = ConvertUnit(UnitKind::Mass, from, to, s.FitCoef[i]);
}

}  // namespace

void SetBloodConcUnit(ModelState& s, qint16 unit)
{
    if (s.DataType == 3 && s.PkRoute == 0)
        ConvertResponse(s, s.BloodConcUnit, unit);
    s.BloodConcUnit = unit;
}

void SetPkRoute(ModelState& s, qint16 route, const EngineCall& auc)
{
    if (route == s.PkRoute)
        return;
    // A compartment fit of another route no longer describes the case.
    s.ResultMaxima.PkFit = 0;
    if (s.DataType == 3 && (route == 0) != (s.PkRoute == 0)) {
        ClearDeconvolution(s);
        // A fit gives A, B and C in mcg/mL, the base unit's mass per mL.
        const qint16 fitted = qint16(BaseUnitIndex(UnitKind::Mass));
        if (route == 0)
            ConvertResponse(s, fitted, s.BloodConcUnit);
        else
            ConvertResponse(s, s.BloodConcUnit, fitted);
    }
    s.PkRoute = route;
    // The area the case held was formed for data as they were on the transdermal route, or
    // never (a file of another route holds none): it is formed anew, over the whole time span.
    if (s.DataType == 3 && route == 0) {
        RunCumulativeAuc(s, auc);
        s.AucRange = {0, s.LastTimeIndex};
    }
}

void SetDataType(ModelState& s, qint16 type)
{
    if (type != s.DataType && s.DataType == 3 && s.PkRoute == 0) {
        ClearDeconvolution(s);
        // Nor does a mean or error stand in the stripped skin's first row.
        s.AmountB.assign(1, 0.0);
        s.DataError2.assign(1, 0.0);
    }
    s.DataType = type;
}

AnalysisInputCheck CheckDeconvolution(const ModelState& s)
{
    const int points = ObservedPointCount(s, 0);
    if (points < 4)
        return {false, kLackOfDataPoints, -1};
    // The engine's spline runs through the points in order: one out of order would be lost.
    if (const QString unordered = PointOutOfOrder(s, 0); !unordered.isEmpty())
        return {false, unordered, -1};
    if (!(At(s.TimePoints, points - 1) >= 1.0))
        return {false, kLackOfDataPoints, -1};
    if (!(At(s.TimePoints, points - 1) <= kLongestDeconvolutionTime))
        return {
            false,
            QStringLiteral("The data times for the deconvolution must not exceed %1 h.").arg(kLongestDeconvolutionTime),
            -1};
    if (!(s.FitCoef[6] > 0))
        return {false, QStringLiteral("Dose [mg]:"), 6};
    if (!(s.FitCoef[7] > 0))
        return {false, QStringLiteral("Dose (TTS) [mg]:"), 7};
    if (!(s.FitCoef[0] + s.FitCoef[2] + s.FitCoef[4] > 0))
        return {false, QStringLiteral("A + B + C:"), 0};
    return {};
}

FileResult RunDeconvolution(ModelState& s, const EngineCall& deconvolution)
{
    const FileResult run = RunExchange([&] { return WriteDeconvolutionExchange(s); }, deconvolution,
                                       [&] { return ReadDeconvolutionExchange(s); });
    if (run.ok && !HasDeconvolution(s))
        return FileResult::Failure(kCalculationError);
    return run;
}

void ClearDeconvolution(ModelState& s)
{
    // No rows: the file keeps them as its one row of zeros.
    s.DataCount2 = 0;
    for (std::vector<double>* v : {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA})
        v->assign(1, 0.0);
}

bool HasDeconvolution(const ModelState& s) { return s.DataCount2 > 1; }

QStringList DeconvolutionHeaders(const ModelState& s)
{
    const QString unit = BloodConcUnitName[s.BloodConcUnit];
    return {QStringLiteral("Time [h]"), QStringLiteral("Cp(IV) ") + unit, QStringLiteral("Cp(TTS) ") + unit,
            QStringLiteral("Fa [%]")};
}

QList<QStringList> DeconvolutionRows(const ModelState& s, QChar separator)
{
    const double f = BloodConcFactor(s.BloodConcUnit);
    QList<QStringList> rows;
    for (int i = 0; i < s.DataCount2; ++i)
        rows.append({FormatLocaleDouble(At(s.DataTime2, i), kFmtFixed2, separator),
                     FormatLocaleDouble(f * At(s.BloodConcB, i), kFmtExponent, separator),
                     FormatLocaleDouble(f * At(s.BloodConcC, i), kFmtExponent, separator),
                     FormatLocaleDouble(At(s.AmountA, i), kFmtFixed5, separator)});
    return rows;
}
