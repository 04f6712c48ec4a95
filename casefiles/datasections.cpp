#include "datasections.h"

#include "exchangefiles.h"
#include "filenumber.h"
#include "replicatecell.h"
#include "tablerows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

QByteArray ReplicateField(double value)
{
    if (IsEmptyReplicate(value))
        return QByteArrayLiteral("-1");
    // "-1" is the empty mark, so a measured -1 is written in a form that reads
    // back to the same number but not as the mark.
    if (value == -1.0)
        return QByteArrayLiteral("-1.0");
    return QByteArray::fromStdString(FormatFileDouble(value));
}

// Columns of a replicate table of `columns` + 1 value columns: the last one is a spare.
std::size_t ReplicateColumns(qint16 columns) { return std::size_t(std::max<int>(columns, 0)) + 1; }

void WriteReplicateRows(ItemWriter& out, const std::vector<double>& times, const Array2D<double>& values,
                        qint16 lastRow, qint16 columns)
{
    const std::size_t rows = Extent(lastRow);
    const std::size_t cols = ReplicateColumns(columns);
    for (std::size_t i = 0; i < rows; ++i) {
        const double time = i < times.size() ? times[i] : 0.0;
        if (!std::isfinite(time))
            out.Fail(QStringLiteral("a value that is not a finite number cannot be saved"));
        QByteArray line = QByteArray::fromStdString(FormatFileDouble(time));
        for (std::size_t k = 0; k + 1 < cols; ++k) {
            const double v = i < values.Extent0() && k < values.Extent1() ? values(i, k) : 0.0;
            if (!std::isfinite(v) && !IsEmptyReplicate(v))
                out.Fail(QStringLiteral("a value that is not a finite number cannot be saved"));
            line += ',' + ReplicateField(v);
        }
        out.RawLine(line);
    }
}

// One replicate row: the time, then up to columns + 1 values (the spare column);
// an empty field is 0 and the field "-1" an empty cell.
bool ReadReplicateRow(ItemReader& in, double& time, Array2D<double>& values, std::size_t row)
{
    std::string line;
    if (!in.ReadLine(line))
        return false;
    std::size_t index = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::string_view text =
            std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::string_view field = Trimmed(text);
        double value = 0.0;
        if (index > 0 && field == "-1")
            value = kEmptyReplicate;
        else if (!field.empty()) {
            const std::optional<double> parsed = ParseFileDouble(field);
            if (!parsed)
                return in.Fail(QStringLiteral("a replicate row holds a field that is not a number"));
            value = *parsed;
        }
        if (index == 0) {
            time = value;
        } else {
            if (index > values.Extent1())
                return in.Fail(QStringLiteral("a replicate row holds more values than columns"));
            values(row, index - 1) = value;
        }
        if (comma == std::string::npos)
            return true;
        ++index;
        start = comma + 1;
    }
}

bool ReadReplicateRows(ItemReader& in, std::vector<double>& times, Array2D<double>& values, qint16 lastRow,
                       qint16 columns, const char* what)
{
    const long long rows = lastRow + 1LL;
    if (rows * (columns + 1LL) > kMaxReplicateCells)
        return in.Fail(
            QStringLiteral("%1 is larger than %2 cells").arg(QString::fromLatin1(what)).arg(kMaxReplicateCells));
    if (!in.CanHoldLines(rows, what))
        return false;
    times.assign(std::size_t(rows), 0.0);
    values.Resize(std::size_t(rows), std::size_t(columns) + 1);
    for (std::size_t i = 0; i < std::size_t(rows); ++i)
        if (!ReadReplicateRow(in, times[i], values, i))
            return false;
    return true;
}

// Sizes a replicate table to what WriteReplicateRows writes of it, keeping the values in both.
void SizeReplicateTable(std::vector<double>& times, Array2D<double>& values, qint16 lastRow, qint16 columns)
{
    const std::size_t rows = Extent(lastRow);
    const std::size_t cols = ReplicateColumns(columns);
    times.resize(rows);
    values.ResizeKeeping(rows, cols);
}

// A transdermal pharmacokinetic case keeps at least one deconvolution row, and a read makes
// a stored count of 0 one; the count is written as 1 in the first place, so that the file
// reads back to what it holds.
qint16 FileDataCount2(const ModelState& s)
{
    return s.DataType == 3 && s.PkRoute == 0 ? std::max<qint16>(s.DataCount2, 1) : s.DataCount2;
}

}  // namespace

void WriteFitResults(ItemWriter& out, const ModelState& s, std::size_t rows, const std::vector<double>& fitted,
                     const std::vector<double>& curve, double fit)
{
    WriteRows(out, {&fitted, &s.DataError2}, rows);
    WriteRows(out, {&s.DataTime2, &curve}, kCurvePoints);
    out.Line(s.FitSS, s.FitAIC, fit);
    out.Line(s.FitErrorFlag);
}

bool ReadFitResults(ItemReader& in, ModelState& s, std::size_t rows, std::vector<double>& fitted,
                    std::vector<double>& curve, double& fit)
{
    if (!ReadRows(in, {&fitted, &s.DataError2}, rows, rows, "the fitted values")
        || !ReadRows(in, {&s.DataTime2, &curve}, kCurvePoints, kCurvePoints, "the fitted curve"))
        return false;
    in.ReadDouble(s.FitSS);
    in.ReadDouble(s.FitAIC);
    in.ReadDouble(fit);
    in.ReadInt16In(s.FitErrorFlag, 0, 1, "the fit error flag");
    return in.Ok();
}

void ReadPkDoseSettings(ItemReader& in, ModelState& s)
{
    in.ReadInt16In(s.PkCompartments, 1, 3, "the compartment count");
    in.ReadDouble(s.PkDose);
    in.ReadInt16In(s.PkDoseUnit, 0, 1, "the dose unit");
    in.ReadDouble(s.PkInfusionTime);
    in.ReadInt16In(s.PkInfusionUnit, 0, 1, "the infusion time unit");
    in.ReadDouble(s.PkBioavailability);
    in.ReadInt16In(s.CaseWeightPk, 0, 2, "the fitting weight");
}

void WriteObservedDataTable(ItemWriter& out, const ModelState& s)
{
    out.Line(s.ObservedAsMeans, s.CaseErrorType, s.RepColumns, s.RepColumns2);
    out.Line(s.LastTimeIndex, FileDataCount2(s), s.RepCount, s.RepCount2);
    WriteReplicateRows(out, s.RepTime, s.RepValue, s.RepCount, s.RepColumns);
}

bool ReadObservedDataTable(ItemReader& in, ModelState& s)
{
    in.ReadInt16(s.ObservedAsMeans);
    in.ReadInt16In(s.CaseErrorType, 0, 1, "the error type");
    qint16 columns = 0;
    qint16 columns2 = 0;
    qint16 repCount = 0;
    in.ReadInt16In(columns, 0, kMaxReplicateColumns, "the replicate column count");
    in.ReadInt16In(columns2, 0, kMaxReplicateColumns, "the replicate column count of set 2");
    in.ReadInt16In(s.LastTimeIndex, 0, 32767, "the last row index");
    in.ReadInt16In(s.DataCount2, 0, 32767, "the last row index of set 2");
    in.ReadInt16In(repCount, 0, 32767, "the last replicate row index");
    in.ReadInt16In(s.RepCount2, 0, 32767, "the last replicate row index of set 2");
    if (!ReadReplicateRows(in, s.RepTime, s.RepValue, repCount, columns, "the replicate table"))
        return false;
    s.RepColumns = columns;
    s.RepColumns2 = columns2;
    s.RepCount = repCount;
    return true;
}

void WriteSkinPermeationSection(ItemWriter& out, const ModelState& s)
{
    WriteReplicateRows(out, s.RepTime2, s.RepValue2, s.RepCount2, s.RepColumns2);
    out.Line(s.AnalysisLayers, s.AmountUnit, s.RegAutoMode, s.RegAutoMode2, s.RegPoints, s.RegPoints2, s.RegStart,
             s.RegStart2);
    const std::size_t n = Extent(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.AmountA, &s.DataError}, n);
    const std::size_t n2 = Extent(s.DataCount2);
    WriteRows(out, {&s.DataTime2, &s.AmountB, &s.DataError2}, n2);
    const ResultMaximaRecord& r = s.ResultMaxima;
    out.Line(r.PermeationTime, r.AmountA, r.PermeationTime2, r.AmountB);
    out.Line(s.RegWindowCount, s.RegWindowCount2);
    const std::size_t w = std::size_t(std::max<int>(s.RegWindowCount, 0));
    WriteRows(out, {&s.RegSlope, &s.RegIntercept, &s.RegLagTime, &s.RegRSquared}, w);
    const std::size_t w2 = std::size_t(std::max<int>(s.RegWindowCount2, 0));
    WriteRows(out, {&s.RegSlope2, &s.RegIntercept2, &s.RegLagTime2, &s.RegRSquared2}, w2);
    out.Line(s.RegSelected, s.RegSelected2);
    const EstimationDataRecord& e = s.EstimationData;
    out.Line(e.ThicknessSC, e.ThicknessWhole, e.FluxIntact, e.LagIntact, e.FluxStripped, e.LagStripped);
    out.Line(e.Dsc, e.Dvs, e.Kscvs, e.Cs);
    out.Line(s.CsCourseCount);
    const std::size_t c = Extent(s.CsCourseCount);
    WriteRows(out, {&s.CsCourseTime, &s.AmountC}, c);
}

bool ReadSkinPermeationSection(ItemReader& in, ModelState& s)
{
    if (!ReadReplicateRows(in, s.RepTime2, s.RepValue2, s.RepCount2, s.RepColumns2, "the replicate table of set 2"))
        return false;
    in.ReadInt16In(s.AnalysisLayers, 0, 1, "the analysis layers");
    in.ReadInt16In(s.AmountUnit, 0, 2, "the amount unit");
    in.ReadInt16In(s.RegAutoMode, 0, 1, "the regression mode");
    in.ReadInt16In(s.RegAutoMode2, 0, 1, "the regression mode of set 2");
    for (qint16* v : {&s.RegPoints, &s.RegPoints2, &s.RegStart, &s.RegStart2})
        in.ReadInt16(*v);
    const std::size_t n = Extent(s.LastTimeIndex);
    if (!ReadRows(in, {&s.TimePoints, &s.AmountA, &s.DataError}, n, n, "the mean table"))
        return false;
    const std::size_t n2 = Extent(s.DataCount2);
    if (!ReadRows(in, {&s.DataTime2, &s.AmountB, &s.DataError2}, n2, n2, "the mean table of set 2"))
        return false;
    ResultMaximaRecord& r = s.ResultMaxima;
    for (double* v : {&r.PermeationTime, &r.AmountA, &r.PermeationTime2, &r.AmountB})
        in.ReadDouble(*v);
    qint16 windows = 0;
    qint16 windows2 = 0;
    in.ReadInt16In(windows, 0, 32767, "the regression window count");
    in.ReadInt16In(windows2, 0, 32767, "the regression window count of set 2");
    if (!in.CanHold((windows + windows2) * 4LL, "the regression window counts"))
        return false;
    s.RegWindowCount = windows;
    s.RegWindowCount2 = windows2;
    const std::size_t w = std::size_t(windows);
    const std::size_t w2 = std::size_t(windows2);
    if (!ReadRows(in, {&s.RegSlope, &s.RegIntercept, &s.RegLagTime, &s.RegRSquared}, w, w + 1, "the regression table")
        || !ReadRows(in, {&s.RegSlope2, &s.RegIntercept2, &s.RegLagTime2, &s.RegRSquared2}, w2, w2 + 1,
                     "the regression table of set 2"))
        return false;
    in.ReadInt16(s.RegSelected);
    in.ReadInt16(s.RegSelected2);
    EstimationDataRecord& e = s.EstimationData;
    for (double* v : {&e.ThicknessSC, &e.ThicknessWhole, &e.FluxIntact, &e.LagIntact, &e.FluxStripped, &e.LagStripped,
                      &e.Dsc, &e.Dvs, &e.Kscvs, &e.Cs})
        in.ReadDouble(*v);
    qint16 course = 0;
    if (!ReadCountedTableToEnd(in, {&s.CsCourseTime, &s.AmountC}, TableCount::LastRowIndex, 0, "the Cs time course",
                               "the Cs time course count", course))
        return false;
    s.CsCourseCount = course;
    return true;
}

void WriteMatrixReleaseSection(ItemWriter& out, const ModelState& s)
{
    out.Line(s.AmountUnit, s.MatrixThickness, s.MatrixLoading, s.CaseWeightRelease);
    const std::size_t n = Extent(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.AmountA, &s.DataError}, n);
    out.Line(s.ResultMaxima.PermeationTime, s.ResultMaxima.AmountA);
    out.Line(s.MatrixDiffusivity);
    WriteFitResults(out, s, n, s.AmountC, s.AmountB, s.ResultMaxima.ReleaseFit);
}

bool ReadMatrixReleaseSection(ItemReader& in, ModelState& s)
{
    in.ReadInt16In(s.AmountUnit, 0, 2, "the amount unit");
    in.ReadDouble(s.MatrixThickness);
    in.ReadDouble(s.MatrixLoading);
    in.ReadInt16In(s.CaseWeightRelease, 0, 2, "the fitting weight");
    const std::size_t n = Extent(s.LastTimeIndex);
    if (!ReadRows(in, {&s.TimePoints, &s.AmountA, &s.DataError}, n, n, "the mean table"))
        return false;
    in.ReadDouble(s.ResultMaxima.PermeationTime);
    in.ReadDouble(s.ResultMaxima.AmountA);
    in.ReadDouble(s.MatrixDiffusivity);
    return ReadFitResults(in, s, n, s.AmountC, s.AmountB, s.ResultMaxima.ReleaseFit);
}

namespace {

// The number of items before the deconvolution count, nearest to `expected`, at which a count
// stands that the items after it fill exactly as its table: how many coefficients and areas a file
// whose blocks do not fit its mean table holds. None when no count fits. Counts are looked for
// from two items short of the `coefficients` on to twice `expected`: beyond, a whole coefficient
// or a whole number in the table whose rows after it happen to match it would pass for a count.
std::optional<long long> ItemsBeforeAFittingCount(ItemReader in, long long expected, long long coefficients)
{
    const long long items = in.ItemsToEnd();
    const long long first = std::max(coefficients - 2, 0LL);
    std::optional<long long> nearest;
    if (!in.SkipItems(first))
        return nearest;
    for (long long before = first; before < items && before <= 2 * expected; ++before) {
        const long long after = items - before - 1;
        ItemReader count = in;
        std::int16_t c = 0;
        if (after % 4 == 0 && LinesAllowCount(count, 4) && count.ReadInt16(c) && c >= 0
            && after == 4LL * static_cast<long long>(TableRows(TableCount::RowsAtLeast1, c))
            && (!nearest || std::llabs(before - expected) < std::llabs(*nearest - expected)))
            nearest = before;
        if (!in.SkipItems(1))
            break;
    }
    return nearest;
}

// How many items the deconvolution table after `before` items falls short of or goes beyond the
// rows of the count there; none when no count stands there, or the lines witness against one.
std::optional<long long> TableMisfit(ItemReader in, long long before)
{
    const long long items = in.ItemsToEnd();
    std::int16_t c = 0;
    if (!in.SkipItems(before) || !LinesAllowCount(in, 4) || !in.ReadInt16(c) || c < 0)
        return std::nullopt;
    return std::llabs(4LL * static_cast<long long>(TableRows(TableCount::RowsAtLeast1, c)) - (items - before - 1));
}

// True when the line that the deconvolution table after the count at `before` items begins on (the
// rest of the count's line, when it goes on) holds one row, 4 values.
bool TableBeginsWithARow(ItemReader in, long long before)
{
    if (!in.SkipItems(before + 1))
        return false;
    long long items = 0;
    while (!in.AtEnd() && in.SkipItems(1)) {
        ++items;
        if (in.ItemEndedLine())
            break;
    }
    return items == 4;
}

// The number of coefficients and areas a transdermal file holds before its deconvolution count,
// when the count and table after `head` of them do not fit: all its items when fewer, else those
// before a count that fits its table (ItemsBeforeAFittingCount), when it fits it better than the
// count after `head` items fits its own, or as well while the table after that count begins with a
// line of one row (TableBeginsWithARow), as the program writes it. None when the fault lies in the
// count or the table.
std::optional<long long> CoefficientsAndAreasHeld(const ItemReader& in, long long head, long long coefficients)
{
    const long long items = in.ItemsToEnd();
    if (items < head)
        return items;
    const std::optional<long long> fitting = ItemsBeforeAFittingCount(in, head, coefficients);
    const std::optional<long long> misfit = TableMisfit(in, head);
    if (fitting && misfit
        && (*misfit < std::llabs(*fitting - head)
            || (*misfit == std::llabs(*fitting - head) && TableBeginsWithARow(in, head))))
        return std::nullopt;
    return fitting;
}

}  // namespace

bool ReadAucAndDeconvolution(ItemReader& in, ModelState& s, std::span<double> coefficients, bool withDeconvolution)
{
    const std::size_t n = Extent(s.LastTimeIndex);
    const long long head = static_cast<long long>(coefficients.size() + n);
    const QString areasText = QStringLiteral("one area for each row of the mean table");
    if (!withDeconvolution) {
        if (!BlocksFillToEnd(in, head, QStringLiteral("the cumulative AUC holds"), areasText, "the cumulative AUC"))
            return false;
    } else if (ItemReader count = in; !count.SkipItems(head) || !TableFitsToEnd(count, 4, TableCount::RowsAtLeast1)) {
        // An item that is no number among the coefficients and areas, or where the count stands
        // after them, is told on its line.
        if (ItemReader numbers = in; !numbers.SkipNumbers(std::min(in.ItemsToEnd(), head + 1))) {
            in = numbers;
            return false;
        }
        // Coefficients and areas are numbers alike, so an item missing from one block cannot be
        // told from one missing from the other: both are named.
        if (const std::optional<long long> held =
                CoefficientsAndAreasHeld(in, head, static_cast<long long>(coefficients.size())))
            return in.FailAtNextItem(
                QStringLiteral("the coefficients and the cumulative AUC hold %1 instead of %2, %3 coefficients and %4")
                    .arg(ValuesText(*held))
                    .arg(head)
                    .arg(coefficients.size())
                    .arg(areasText));
    }
    std::vector<double> read(coefficients.size());
    for (double& coefficient : read)
        in.ReadDouble(coefficient);
    std::vector<double> areas(n);
    for (double& area : areas)
        in.ReadDouble(area);
    // No rows are kept as one (zero) row; the table is sized to one row past its rows, as the
    // engine's rows are read.
    qint16 count = 0;
    if (withDeconvolution
        && !ReadCountedTableToEnd(in, {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA},
                                  TableCount::RowsAtLeast1, 1, "the deconvolution table", "the deconvolution row count",
                                  count))
        return false;
    if (!withDeconvolution && !in.ReadEnd("the cumulative AUC"))
        return false;
    std::copy(read.begin(), read.end(), coefficients.begin());
    s.CumAucA = std::move(areas);
    if (withDeconvolution)
        s.DataCount2 = qint16(TableRows(TableCount::RowsAtLeast1, count));
    return true;
}

bool CompartmentFitFillsToEnd(ItemReader& in, std::size_t coefficients, std::size_t parameters, std::size_t fittedRows)
{
    const QString fitted =
        fittedRows == 0   ? QString()
        : fittedRows == 1 ? QStringLiteral("a fitted value and its error for the 1 row of the mean table, ")
                          : QStringLiteral("a fitted value and its error for each of the %1 rows of the mean table, ")
                                .arg(fittedRows);
    const long long expected =
        static_cast<long long>(coefficients + parameters + 2 * fittedRows + 2 * kCurvePoints + 4);
    // The lines as every layout writes them.
    const LineRun layout[] = {
        {static_cast<long long>(coefficients), 1, "a line of the coefficients"},
        {static_cast<long long>(parameters), 1, "a line of the model parameters"},
        {static_cast<long long>(fittedRows), 2, "a line of the fitted values and their errors"},
        {static_cast<long long>(kCurvePoints), 2, "a line of the fitted curve"},
        {1, 3, "the line of the fit's sum of squares, AIC and maximum"},
        {1, 1, "the line of the fit's error flag"},
    };
    return BlocksFillToEnd(in, expected, QStringLiteral("the coefficients, the model parameters and the fit hold"),
                           QStringLiteral("%1 coefficients, %2 model parameters, %3the %4 points of the fitted curve "
                                          "and the fit's sum of squares, AIC, maximum and error flag")
                               .arg(coefficients)
                               .arg(parameters)
                               .arg(fitted)
                               .arg(kCurvePoints),
                           "the fit", layout);
}

void WritePharmacokineticsSection(ItemWriter& out, const ModelState& s)
{
    out.Line(s.PkRoute, s.BloodConcUnit);
    out.Line(s.PkCompartments, s.PkDose, s.PkDoseUnit, s.PkInfusionTime, s.PkInfusionUnit, s.PkBioavailability,
             s.CaseWeightPk);
    const std::size_t n = Extent(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.BloodConcA, &s.DataError}, n);
    const ResultMaximaRecord& r = s.ResultMaxima;
    out.Line(r.PkTime, r.BloodConcA, r.PkMinPositive);
    for (double c : s.FitCoef)
        out.Line(c);
    if (s.PkRoute != 0) {
        for (double p : s.PkModelParam)
            out.Line(p);
        WriteFitResults(out, s, n, s.BloodConcC, s.BloodConcB, r.PkFit);
        return;
    }
    WriteRows(out, {&s.CumAucA}, n);
    // No deconvolution rows are kept as one (zero) row, counted as such.
    const qint16 count = FileDataCount2(s);
    out.Line(count);
    const std::size_t rows = std::size_t(count);
    WriteRows(out, {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA}, rows);
}

bool ReadPharmacokineticsSection(ItemReader& in, ModelState& s)
{
    in.ReadInt16In(s.PkRoute, 0, 3, "the route");
    in.ReadInt16In(s.BloodConcUnit, 0, 3, "the blood concentration unit");
    ReadPkDoseSettings(in, s);
    const std::size_t n = Extent(s.LastTimeIndex);
    if (!ReadRows(in, {&s.TimePoints, &s.BloodConcA, &s.DataError}, n, n, "the mean table"))
        return false;
    ResultMaximaRecord& r = s.ResultMaxima;
    for (double* v : {&r.PkTime, &r.BloodConcA, &r.PkMinPositive})
        in.ReadDouble(*v);
    if (s.PkRoute == 0)
        return ReadAucAndDeconvolution(in, s, s.FitCoef, true);
    if (!CompartmentFitFillsToEnd(in, s.FitCoef.size(), s.PkModelParam.size(), n))
        return false;
    for (double& c : s.FitCoef)
        in.ReadDouble(c);
    for (double& p : s.PkModelParam)
        in.ReadDouble(p);
    return ReadFitResults(in, s, n, s.BloodConcC, s.BloodConcB, r.PkFit);
}

void WriteSkinDistributionSection(ItemWriter& out, const ModelState& s)
{
    out.Line(s.SkinConcUnit, s.DepthUnit, s.FickApplicationTime, s.EstimationData.ThicknessSC, s.FickVehicleConc,
             s.CaseWeightDistribution, s.CaseFickTerms);
    const std::size_t n = Extent(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.BloodConcA, &s.DataError}, n);
    const ResultMaximaRecord& r = s.ResultMaxima;
    out.Line(r.DistributionDepth, r.DistributionConc, r.DistributionMinPositive);
    out.Line(s.FitCoef[0], s.FitCoef[1], s.FitCoef[2]);
    WriteFitResults(out, s, n, s.BloodConcC, s.BloodConcB, r.DistributionFit);
}

bool ReadSkinDistributionSection(ItemReader& in, ModelState& s)
{
    in.ReadInt16In(s.SkinConcUnit, 0, 2, "the skin concentration unit");
    in.ReadInt16In(s.DepthUnit, 0, 2, "the depth unit");
    in.ReadDouble(s.FickApplicationTime);
    in.ReadDouble(s.EstimationData.ThicknessSC);
    in.ReadDouble(s.FickVehicleConc);
    in.ReadInt16In(s.CaseWeightDistribution, 0, 2, "the fitting weight");
    in.ReadInt16In(s.CaseFickTerms, 0, 1, "the series terms choice");
    const std::size_t n = Extent(s.LastTimeIndex);
    if (!ReadRows(in, {&s.TimePoints, &s.BloodConcA, &s.DataError}, n, n, "the mean table"))
        return false;
    ResultMaximaRecord& r = s.ResultMaxima;
    for (double* v : {&r.DistributionDepth, &r.DistributionConc, &r.DistributionMinPositive, &s.FitCoef[0],
                      &s.FitCoef[1], &s.FitCoef[2]})
        in.ReadDouble(*v);
    return ReadFitResults(in, s, n, s.BloodConcC, s.BloodConcB, r.DistributionFit);
}

void WritePharmacodynamicsSection(ItemWriter& out, const ModelState& s)
{
    const std::size_t n = Extent(s.LastTimeIndex);
    WriteRows(out, {&s.TimePoints, &s.EffectValues, &s.DataError}, n);
    out.Line(s.ResultMaxima.PdTime, s.ResultMaxima.Effect);
}

bool ReadPharmacodynamicsSection(ItemReader& in, ModelState& s)
{
    const std::size_t n = Extent(s.LastTimeIndex);
    if (!ReadRows(in, {&s.TimePoints, &s.EffectValues, &s.DataError}, n, n, "the mean table"))
        return false;
    in.ReadDouble(s.ResultMaxima.PdTime);
    in.ReadDouble(s.ResultMaxima.Effect);
    return in.Ok();
}

void WriteObservedData(ItemWriter& out, const ModelState& s)
{
    WriteObservedDataTable(out, s);
    switch (s.DataType) {
    case 1:
        WriteSkinPermeationSection(out, s);
        break;
    case 2:
        WriteMatrixReleaseSection(out, s);
        break;
    case 3:
        WritePharmacokineticsSection(out, s);
        break;
    case 4:
        WriteSkinDistributionSection(out, s);
        break;
    case 5:
        WritePharmacodynamicsSection(out, s);
        break;
    default:
        break;
    }
}

void NormaliseObservedDataForFile(ModelState& s)
{
    s.DataCount2 = FileDataCount2(s);
    SizeReplicateTable(s.RepTime, s.RepValue, s.RepCount, s.RepColumns);
    // The row tables of each section in the order the writers write them, each sized as
    // its reader sizes it (a column in two tables ends as the later one leaves it).
    const std::size_t n = Extent(s.LastTimeIndex);
    const auto fit = [&](std::vector<double>& fitted, std::vector<double>& curve) {
        SizeRows({&fitted, &s.DataError2}, n);
        SizeRows({&s.DataTime2, &curve}, kCurvePoints);
    };
    switch (s.DataType) {
    case 1:
        SizeReplicateTable(s.RepTime2, s.RepValue2, s.RepCount2, s.RepColumns2);
        SizeRows({&s.TimePoints, &s.AmountA, &s.DataError}, n);
        SizeRows({&s.DataTime2, &s.AmountB, &s.DataError2}, Extent(s.DataCount2));
        SizeRows({&s.RegSlope, &s.RegIntercept, &s.RegLagTime, &s.RegRSquared},
                 std::size_t(std::max<int>(s.RegWindowCount, 0)) + 1);
        SizeRows({&s.RegSlope2, &s.RegIntercept2, &s.RegLagTime2, &s.RegRSquared2},
                 std::size_t(std::max<int>(s.RegWindowCount2, 0)) + 1);
        SizeRows({&s.CsCourseTime, &s.AmountC}, Extent(s.CsCourseCount));
        break;
    case 2:
        SizeRows({&s.TimePoints, &s.AmountA, &s.DataError}, n);
        fit(s.AmountC, s.AmountB);
        break;
    case 3:
        SizeRows({&s.TimePoints, &s.BloodConcA, &s.DataError}, n);
        if (s.PkRoute != 0) {
            fit(s.BloodConcC, s.BloodConcB);
        } else {
            // An AUC not formed for the data is filed as such, never as areas of 0.
            if (PkAucAnalysed(s))
                SizeRows({&s.CumAucA}, n);
            else
                MarkPkAucNotFormed(s);
            SizeRows({&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA}, std::size_t(s.DataCount2) + 1);
        }
        break;
    case 4:
        SizeRows({&s.TimePoints, &s.BloodConcA, &s.DataError}, n);
        fit(s.BloodConcC, s.BloodConcB);
        break;
    case 5:
        SizeRows({&s.TimePoints, &s.EffectValues, &s.DataError}, n);
        break;
    default:
        break;
    }
}

bool ReadObservedData(ItemReader& in, ModelState& s, qint16 type)
{
    if (!in.EndAtMark() || !ReadObservedDataTable(in, s))
        return false;
    switch (type) {
    case 1:
        return ReadSkinPermeationSection(in, s);
    case 2:
        return ReadMatrixReleaseSection(in, s);
    case 3:
        return ReadPharmacokineticsSection(in, s);
    case 4:
        return ReadSkinDistributionSection(in, s);
    case 5:
        return ReadPharmacodynamicsSection(in, s);
    default:
        return true;
    }
}
