/*
 * Moves one data set between the model state and its two grids. ArraysOf picks pointers to the
 * count, x, mean, error and replicate arrays for set 0 or 1 and the state's data type, so every
 * other function here works on one shape. FillDataSet writes both grids and the print copy.
 * ReadDataSet reads both grids into temporaries and overwrites the arrays and the ResultMaxima
 * extremes only when both reads succeed. PointOutOfOrder and ObservedDataBeyondGrids turn problems
 * in a state's data into messages for the user.
 */
#include "observeddata.h"

#include "replicatecell.h"

#include "captions.h"
#include "numberformat.h"
#include "units.h"

#include <algorithm>

namespace {

constexpr int kX = ObservedTableModel::kXColumn;
constexpr int kFirst = ObservedTableModel::kFirstValueColumn;

// The arrays of data set `set` of the state's data type.
template <class State, class Vector, class Count, class Table> struct SetArraysOf {
    Count* Last;
    Vector* X;
    Vector* Mean;
    Vector* Error;
    Count* RepLast;
    Count* RepColumns;
    Vector* RepX;
    Table* RepValues;
};

template <class State> auto ArraysOf(State& s, int set)
{
    using Vector = std::conditional_t<std::is_const_v<State>, const std::vector<double>, std::vector<double>>;
    using Count = std::conditional_t<std::is_const_v<State>, const qint16, qint16>;
    using Table = std::conditional_t<std::is_const_v<State>, const Array2D<double>, Array2D<double>>;
    // Set 1 always takes the second-set arrays whatever the data type; any other set value takes
    // set 0, whose mean array depends on the type.
    if (set == 1)
        return SetArraysOf<State, Vector, Count, Table>{&s.DataCount2, &s.DataTime2,   &s.AmountB,  &s.DataError2,
                                                        &s.RepCount2,  &s.RepColumns2, &s.RepTime2, &s.RepValue2};
    Vector* mean = s.DataType == 3 || s.DataType == 4 ? &s.BloodConcA : s.DataType == 5 ? &s.EffectValues : &s.AmountA;
    return SetArraysOf<State, Vector, Count, Table>{&s.LastTimeIndex, &s.TimePoints, mean,       &s.DataError,
                                                    &s.RepCount,      &s.RepColumns, &s.RepTime, &s.RepValue};
}

// Past the end it reads 0, so an empty vector reads like a row of zeros.
double At(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

// Copies the extremes of a mean table read by ReadMeanErrorTable into the ResultMaxima fields of
// the data type. Only types 1 and 2 tell set 1 apart, and only types 3 and 4 keep the smallest
// positive bottom.
void StoreExtremes(ModelState& s, int set, const MeanErrorTable& t)
{
    ResultMaximaRecord& r = s.ResultMaxima;
    switch (s.DataType) {
    case 1:
    case 2:
        (set == 1 ? r.PermeationTime2 : r.PermeationTime) = t.LargestX;
        (set == 1 ? r.AmountB : r.AmountA) = t.LargestTop;
        break;
    case 3:
        r.PkTime = t.LargestX;
        r.BloodConcA = t.LargestTop;
        r.PkMinPositive = t.SmallestPositiveBottom;
        break;
    case 4:
        r.DistributionDepth = t.LargestX;
        r.DistributionConc = t.LargestTop;
        r.DistributionMinPositive = t.SmallestPositiveBottom;
        break;
    case 5:
        r.PdTime = t.LargestX;
        r.Effect = t.LargestTop;
        break;
    default:
        break;
    }
}

// A row the grid cannot be read with: the cell that names it, what it lacks, and the two ways on.
QString IncompleteRowMessage(const ObservedTableModel& grid, int row, int column, const QString& lack)
{
    // For row 4 under header "Time [h]" this reads Point 5, "Time [h]": followed by the lack and
    // the closing sentence.
    return QStringLiteral("Point %1, \"%2\": %3 Complete the row or clear it.")
        .arg(row + 1)
        .arg(grid.Header(column), lack);
}

}  // namespace

bool IsEmptyMeanTable(qint16 lastRow, const std::vector<double>& x, const std::vector<double>& mean,
                      const std::vector<double>& error)
{
    // A single real point at x 0 with mean 0 and error 0 is also taken as empty.
    return lastRow <= 0 && At(x, 0) == 0 && At(mean, 0) == 0 && At(error, 0) == 0;
}

int ObservedPointCount(const ModelState& state, int set)
{
    const auto a = ArraysOf(state, set);
    // Last is the last row index, so Last 4 gives 5 points.
    return IsEmptyMeanTable(*a.Last, *a.X, *a.Mean, *a.Error) ? 0 : *a.Last + 1;
}

MeanErrorTable MeanTableOf(const ModelState& state, int set)
{
    const auto a = ArraysOf(state, set);
    MeanErrorTable table;
    table.LastRow = *a.Last;
    table.X = *a.X;
    table.Mean = *a.Mean;
    table.Error = *a.Error;
    return table;
}

QString PointOutOfOrder(const ModelState& state, int set)
{
    const auto a = ArraysOf(state, set);
    const std::vector<double>& x = *a.X;
    const QChar separator = state.DecimalComma == 1 ? QChar(',') : QChar('.');
    // Depths are named as the grid shows them; times are kept and shown in hours.
    const bool depth = state.DataType == 4;
    // An out-of-range depth unit falls back to index 0, so the name lookup and DepthFactor stay
    // inside the list.
    const qint16 depthUnit = state.DepthUnit >= 0 && state.DepthUnit < LengthUnitName.Count() ? state.DepthUnit : 0;
    // Drops the first and last character of the length unit name.
    const QString unit = depth ? LengthUnitName[depthUnit].mid(1).chopped(1) : QStringLiteral("h");
    const auto shown = [&](std::size_t i) {
        // Depths are scaled to the display unit as the grid scales them; times are printed as
        // stored.
        return FormatGeneralDouble(depth ? At(x, i) * DepthFactor(depthUnit) : At(x, i), separator) + u' ' + unit;
    };
    const int count = ObservedPointCount(state, set);
    // Only a strictly increasing x passes. For x 0.5, 1, 1 the loop stops at i = 2 and names point
    // 3 as the same as point 2. An empty set has count 0 and no loop.
    for (std::size_t i = 1; i < std::size_t(count); ++i) {
        if (At(x, i) > At(x, i - 1))
            continue;
        const QString what = At(x, i) == At(x, i - 1) ? QStringLiteral("the same as")
                             : depth                  ? QStringLiteral("less than")
                                                      : QStringLiteral("earlier than");
        // Each arg fills the lowest remaining placeholder, and the two-string arg fills %3 and %4
        // at once.
        return QStringLiteral("The %1 of point %2 (%3) is %4 that of point %5 (%6).")
            .arg(depth ? QStringLiteral("depth") : QStringLiteral("time"))
            .arg(i + 1)
            .arg(shown(i), what)
            .arg(i)
            .arg(shown(i - 1));
    }
    return {};
}

int GridDataSetCount(const ModelState& state) { return state.DataType == 1 && state.AnalysisLayers == 1 ? 2 : 1; }

QString ObservedDataBeyondGrids(const ModelState& state)
{
    constexpr int kPoints = ObservedTableModel::kPoints;
    constexpr int kReplicates = ObservedTableModel::kReplicates;
    for (int set = 0; set < GridDataSetCount(state); ++set) {
        const auto a = ArraysOf(state, set);
        // The replicate row count is at least 1 because an empty replicate table is kept as one
        // row. The larger of the replicate and mean counts is checked, so RepLast 299 with Last 10
        // gives 300 rows.
        const int replicateRows = std::max(*a.RepLast + 1, 1);
        const int rows = std::max(replicateRows, *a.Last + 1);
        // A negative stored column count counts as no replicate.
        const int replicates = std::max<int>(*a.RepColumns, 0);
        if (rows <= kPoints && replicates <= kReplicates)
            continue;
        const QString which = GridDataSetCount(state) == 2 ? QStringLiteral("data set %1 holds").arg(set + 1)
                                                           : QStringLiteral("the data hold");
        return QStringLiteral("%1 %2 points and %3 replicates, but the data sheet holds at most %4 points and %5 "
                              "replicates")
            .arg(which)
            .arg(rows)
            .arg(replicates)
            .arg(kPoints)
            .arg(kReplicates);
    }
    return {};
}

bool ReadReplicateTable(const ObservedTableModel& grid, ReplicateTable& table, QString& message)
{
    // Indices of the grid rows that have an x; blank rows between them are skipped, so the table
    // read is compacted.
    std::vector<int> rows;
    int columns = 0;
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        // A row with no x that holds anything from the first value column on is refused; a wholly
        // blank row is skipped.
        if (!grid.Value(row, kX)) {
            if (grid.RowHasValues(row, kFirst)) {
                message = IncompleteRowMessage(grid, row, kX, QStringLiteral("the row holds values but no x."));
                return false;
            }
            continue;
        }
        rows.push_back(row);
        // Scanning from the right finds the row's last filled column. For example, a row filled in
        // value columns 0 and 3 counts 4 replicates, and its gaps are read as kEmptyReplicate.
        for (int column = grid.columnCount() - 1; column >= kFirst; --column) {
            if (grid.Value(row, column)) {
                columns = std::max(columns, column - kFirst + 1);
                break;
            }
        }
    }
    ReplicateTable read;
    // At least one row, so an empty grid still gives LastRow 0 and x 0, the form
    // IsEmptyReplicateTable recognises.
    const std::size_t count = std::max<std::size_t>(rows.size(), 1);
    read.LastRow = qint16(count - 1);
    read.Columns = qint16(columns);
    read.X.assign(count, 0.0);
    // The spare column the case files carry stays 0, as a read file leaves it.
    read.Values.Resize(count, std::size_t(columns) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Safe to dereference: only rows with an x were collected.
        read.X[i] = *grid.Value(rows[i], kX);
        for (int k = 0; k < columns; ++k)
            read.Values(i, std::size_t(k)) = grid.Value(rows[i], kFirst + k).value_or(kEmptyReplicate);
    }
    // The output table is assigned only on success; on failure only `message` is written.
    table = std::move(read);
    return true;
}

bool ReadMeanErrorTable(const ObservedTableModel& grid, MeanErrorTable& table, QString& message)
{
    MeanErrorTable read;
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        const std::optional<double> x = grid.Value(row, kX);
        const std::optional<double> mean = grid.Value(row, kFirst);
        if (!x) {
            // RowHasValues looks at the mean and error columns, so an error with no x is refused
            // as well.
            if (grid.RowHasValues(row, kFirst)) {
                message = IncompleteRowMessage(grid, row, kX, QStringLiteral("the row holds a mean but no x."));
                return false;
            }
            continue;
        }
        if (!mean) {
            message = IncompleteRowMessage(grid, row, kFirst, QStringLiteral("the row has an x but no mean."));
            return false;
        }
        read.X.push_back(*x);
        read.Mean.push_back(*mean);
        read.Error.push_back(grid.Value(row, kFirst + 1).value_or(0.0));
    }
    if (read.X.empty()) {
        // An empty grid gives one row of zeros, the empty form IsEmptyMeanTable recognises.
        read.X = read.Mean = read.Error = {0.0};
    }
    read.LastRow = qint16(read.X.size() - 1);
    // LargestX and LargestTop start at 0, so they never go below 0.
    for (std::size_t i = 0; i < read.X.size(); ++i) {
        read.LargestX = std::max(read.LargestX, read.X[i]);
        read.LargestTop = std::max(read.LargestTop, read.Mean[i] + read.Error[i]);
    }
    // Only positive bottoms replace the start value. For means 2 and 5, each with error 1,
    // LargestTop is 6 and the smallest bottom is 1; with no positive bottom it stays 6.
    read.SmallestPositiveBottom = read.LargestTop;
    for (std::size_t i = 0; i < read.X.size(); ++i) {
        const double bottom = read.Mean[i] - read.Error[i];
        if (bottom > 0 && bottom <= read.SmallestPositiveBottom)
            read.SmallestPositiveBottom = bottom;
    }
    table = std::move(read);
    return true;
}

bool IsEmptyReplicateTable(const ReplicateTable& table)
{
    // A second row or a nonzero first x means data. Otherwise only the first row's replicates up
    // to Columns, bounded by the array width, decide.
    if (table.LastRow > 0 || At(table.X, 0) != 0)
        return false;
    for (std::size_t k = 0; k < std::size_t(std::max<int>(table.Columns, 0)) && k < table.Values.Extent1(); ++k) {
        const double value = table.Values.Extent0() > 0 ? table.Values(0, k) : 0.0;
        if (value != 0 && !IsEmptyReplicate(value))
            return false;
    }
    return true;
}

void FillReplicateTable(ObservedTableModel& grid, const ReplicateTable& table)
{
    const bool empty = IsEmptyReplicateTable(table);
    // Bounded by the size of X, so the lambda's index into X stays in range.
    const int rows = empty ? 0 : std::min<int>(table.LastRow + 1, int(table.X.size()));
    // SetTable asks for every cell of the grid; nullopt leaves a cell empty.
    grid.SetTable([&](int row, int column) -> std::optional<double> {
        if (row >= rows)
            return std::nullopt;
        if (column == kX)
            return table.X[std::size_t(row)];
        const std::size_t k = std::size_t(column - kFirst);
        // Columns beyond the table's count or array bounds show empty, as do stored
        // kEmptyReplicate cells.
        if (int(k) >= table.Columns || std::size_t(row) >= table.Values.Extent0() || k >= table.Values.Extent1())
            return std::nullopt;
        const double value = table.Values(std::size_t(row), k);
        if (IsEmptyReplicate(value))
            return std::nullopt;
        return value;
    });
}

void FillMeanErrorTable(ObservedTableModel& grid, qint16 lastRow, const std::vector<double>& x,
                        std::vector<double>& mean, std::vector<double>& error)
{
    const bool empty = IsEmptyMeanTable(lastRow, x, mean, error);
    const int rows = empty ? 0 : std::max(0, lastRow + 1);
    // The clamping writes through to the caller's arrays, so filling from the state changes the
    // state too.
    for (std::vector<double>* values : {&mean, &error})
        for (double& value : *values)
            if (value < 0)
                value = 0;
    grid.SetTable([&](int row, int column) -> std::optional<double> {
        if (row >= rows)
            return std::nullopt;
        const std::size_t i = std::size_t(row);
        // Every column after the mean column shows the error.
        return column == kX ? At(x, i) : column == kFirst ? At(mean, i) : At(error, i);
    });
}

Array2D<QString> MeanErrorPrintCopy(const ObservedTableModel& grid, qint16 lastRow)
{
    // One header row plus lastRow + 1 data rows, with a negative lastRow taken as 0: lastRow 4
    // gives 6 rows.
    const std::size_t rows = std::size_t(std::max<int>(lastRow, 0)) + 2;
    // Indexed (column, row), columns first.
    Array2D<QString> copy(3, rows);
    for (std::size_t c = 0; c < 3; ++c) {
        copy(c, 0) = grid.Header(int(c) + kX);
        // Rows beyond the grid's points stay empty strings.
        for (std::size_t r = 1; r < rows && r <= std::size_t(ObservedTableModel::kPoints); ++r)
            copy(c, r) = grid.CellText(int(r) - 1, int(c) + kX);
    }
    return copy;
}

void FillDataSet(ModelState& state, int set, DataSheet& sheet)
{
    const auto a = ArraysOf(state, set);
    // Copies the replicate arrays into a ReplicateTable for FillReplicateTable.
    ReplicateTable replicates{*a.RepLast, *a.RepColumns, *a.RepX, *a.RepValues};
    FillReplicateTable(sheet.Replicates(), replicates);
    // This may set negative means and errors in the state's arrays to 0.
    FillMeanErrorTable(sheet.Means(), *a.Last, *a.X, *a.Mean, *a.Error);
    WriteDataSetPrintCopy(state, set, sheet);
}

void WriteDataSetPrintCopy(ModelState& state, int set, const DataSheet& sheet)
{
    const auto a = ArraysOf(state, set);
    (set == 1 ? state.StrippedTextTable : state.ResultTextTable) = MeanErrorPrintCopy(sheet.Means(), *a.Last);
}

bool ReadDataSet(ModelState& state, int set, const DataSheet& sheet, QString& message, bool* changed)
{
    ReplicateTable replicates;
    MeanErrorTable means;
    // The replicate grid is read first, so its refusal is the one reported when both grids hold
    // bad rows.
    if (!ReadReplicateTable(sheet.Replicates(), replicates, message)
        || !ReadMeanErrorTable(sheet.Means(), means, message))
        return false;
    const auto a = ArraysOf(state, set);
    // Compared before anything is overwritten; the error type is not part of the comparison.
    if (changed != nullptr)
        *changed = *a.RepLast != replicates.LastRow || *a.RepColumns != replicates.Columns || *a.RepX != replicates.X
                   || *a.RepValues != replicates.Values || *a.Last != means.LastRow || *a.X != means.X
                   || *a.Mean != means.Mean || *a.Error != means.Error;
    *a.RepLast = replicates.LastRow;
    *a.RepColumns = replicates.Columns;
    *a.RepX = std::move(replicates.X);
    *a.RepValues = std::move(replicates.Values);
    // The errors are of the type the grid shows, whatever the Options have said since.
    state.CaseErrorType = sheet.ErrorType();
    *a.Last = means.LastRow;
    *a.X = means.X;
    *a.Mean = means.Mean;
    *a.Error = means.Error;
    // The extremes come from the mean table as read, after the arrays hold it.
    StoreExtremes(state, set, means);
    return true;
}
