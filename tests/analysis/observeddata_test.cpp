/*
 * Tests the path of observed data between the replicate and mean-error grids, their read tables, a
 * ModelState and a model file. DataState and NewSheet build a state with the model defaults and a
 * sheet whose units, decimal sign and error type follow that state. ReadDataSet moves a sheet's
 * grids into the state, and FillDataSet moves the state back into a sheet. The round-trip test
 * chains paste, edit, ComputeAll, ReadDataSet, a file save and read, FillDataSet and a second
 * ReadDataSet, and checks that nothing changes on the way.
 */
#include "observeddata.h"

#include "defaults.h"
#include "modelfile.h"
#include "replicatecell.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Short names for the x column and the first value column of every grid.
constexpr int kX = ObservedTableModel::kXColumn;
constexpr int kFirst = ObservedTableModel::kFirstValueColumn;

// A data-analysis state of data type `type` (category `category`) with the model defaults.
ModelState DataState(qint16 type, qint16 category)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    // CaseMode is set to 1 on top of the defaults, before the type and category.
    s.CaseMode = 1;
    s.DataType = type;
    s.DataCategory = category;
    return s;
}

// The caller owns the returned sheet; each test holds it in a unique_ptr.
DataSheet* NewSheet(const ModelState& s)
{
    auto* sheet = new DataSheet;
    // The sheet shows the state's units with "." as the decimal sign and the state's error type.
    sheet->SetUnits(DataGridUnitsOf(s), u'.', s.CaseErrorType);
    return sheet;
}

TEST(ReadReplicateTable, RowsByTheirXAndTheWidestRowDecidesTheReplicateCount)
{
    ObservedTableModel grid(ObservedTableModel::kReplicates);
    grid.SetUnits(GetDataGridUnits(1, 0, 1, {}), ReplicateGridHeaders(GetDataGridUnits(1, 0, 1, {}), 256), u'.');
    // Row 2 is blank between rows; the first row is the widest, the last the narrowest.
    ASSERT_TRUE(grid.SetTextBlock(0, kX, {{"0", "1", "", "", "", "5"}, {"1", "2"}, {}, {"2", "3", "4"}}).isEmpty());
    // LastRow counts the rows read from 0, so 2 means three rows, because the blank grid row is
    // skipped. Columns is the widest row's five replicate cells.
    ReplicateTable table;
    QString message;
    ASSERT_TRUE(ReadReplicateTable(grid, table, message));
    EXPECT_EQ(table.LastRow, 2);
    EXPECT_EQ(table.Columns, 5);  // no replicate of the first row is dropped
    EXPECT_EQ(table.X, std::vector<double>({0, 1, 2}));
    EXPECT_EQ(table.Values(0, 4), 5.0);
    EXPECT_TRUE(IsEmptyReplicate(table.Values(0, 1)));
    EXPECT_TRUE(IsEmptyReplicate(table.Values(1, 4)));
    EXPECT_EQ(table.Values(2, 1), 4.0);
    EXPECT_EQ(table.Values(0, 5), 0.0);  // the spare column, as a read file leaves it

    // Row 5 gets a value but no x; the refusal numbers points from 1, so it says "Point 6" and
    // names the x header.
    ASSERT_TRUE(grid.SetTextBlock(5, kFirst, {{"7"}}).isEmpty());
    const ReplicateTable before = table;
    EXPECT_FALSE(ReadReplicateTable(grid, table, message));
    EXPECT_EQ(message,
              QStringLiteral("Point 6, \"Time [h]\": the row holds values but no x. Complete the row or clear it."));
    // A read that fails leaves the table's x values as they were.
    EXPECT_EQ(table.X, before.X);
}

TEST(ReadMeanErrorTable, ExtremesAndRowsThatCannotBeRead)
{
    // A grid with two value columns (mean and error) after the x column.
    ObservedTableModel grid(2);
    const DataGridUnits units = GetDataGridUnits(2, 0, 1, {});
    grid.SetUnits(units, MeanErrorGridHeaders(units, 0), u'.');
    ASSERT_TRUE(
        grid.SetTextBlock(0, kX, {{"0", "2", "1"}, {"1", "10", "3"}, {"2", "0.5", "0.5"}, {"4", "4"}}).isEmpty());
    MeanErrorTable table;
    QString message;
    ASSERT_TRUE(ReadMeanErrorTable(grid, table, message));
    EXPECT_EQ(table.LastRow, 3);
    EXPECT_EQ(table.Error[3], 0.0);  // an empty error is no error
    EXPECT_EQ(table.LargestX, 4.0);
    // LargestTop is the largest mean plus error (10 + 3 from the second row);
    // SmallestPositiveBottom is the smallest positive mean minus error: 2 - 1 = 1, ahead of 10 - 3
    // = 7 and 4 - 0 = 4.
    EXPECT_EQ(table.LargestTop, 13.0);
    EXPECT_EQ(table.SmallestPositiveBottom, 1.0);  // 0.5 - 0.5 is not positive

    // An x alone in row 4 names the mean header; an x cleared with a mean left names the x header.
    // Both say "Point 5".
    ASSERT_TRUE(grid.SetTextBlock(4, kX, {{"5"}}).isEmpty());
    EXPECT_FALSE(ReadMeanErrorTable(grid, table, message));
    EXPECT_EQ(message, QStringLiteral(
                           "Point 5, \"Mean [mcg/mL]\": the row has an x but no mean. Complete the row or clear it."));
    ASSERT_TRUE(grid.SetTextBlock(4, kX, {{"", "1"}}).isEmpty());
    EXPECT_FALSE(ReadMeanErrorTable(grid, table, message));
    EXPECT_EQ(message,
              QStringLiteral("Point 5, \"Time [h]\": the row holds a mean but no x. Complete the row or clear it."));
}

TEST(ObservedData, AnEmptyGridHasNoPointsBeforeOrAfterASave)
{
    // Data type 3, category 2, with nothing typed into the sheet.
    ModelState s = DataState(3, 2);
    std::unique_ptr<DataSheet> sheet(NewSheet(s));
    QString message;
    ASSERT_TRUE(ReadDataSet(s, 0, *sheet, message));
    EXPECT_EQ(s.LastTimeIndex, 0);
    EXPECT_EQ(s.RepColumns, 0);
    EXPECT_EQ(ObservedPointCount(s, 0), 0);

    // The temporary folder and the file in it are removed when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.pmdt"));
    ASSERT_TRUE(WriteModelFile(s, path, true).ok);
    ModelState read = s;
    ASSERT_TRUE(ReadModelFile(read, path, read.DataType, false).ok);
    EXPECT_EQ(ObservedPointCount(read, 0), 0);
    // Filling from the read state leaves the x, mean and error cells of the first mean row empty,
    // and the first replicate x as well.
    FillDataSet(read, 0, *sheet);
    for (int column = kX; column < 4; ++column)
        EXPECT_TRUE(sheet->Means().CellText(0, column).isEmpty()) << column;
    EXPECT_TRUE(sheet->Replicates().CellText(0, kX).isEmpty());
}

TEST(ObservedData, FillingShowsWhatTheArraysHold)
{
    // Filling also writes back into the state: the negative mean and the negative error are set to
    // 0. The text table holds x, mean and error columns, with headers in row 0.
    ModelState s = DataState(1, 1);
    s.AmountUnit = 1;
    s.LastTimeIndex = 1;
    s.TimePoints = {0.5, 1};
    s.AmountA = {-2, 3};  // a negative mean is put to 0
    s.DataError = {0.5, -1};
    s.RepCount = 1;
    // With RepColumns 0 the replicate grid shows each time but no replicate value.
    s.RepColumns = 0;  // times without replicates keep their times
    s.RepTime = {0.5, 1};
    s.RepValue.Resize(2, 1);
    std::unique_ptr<DataSheet> sheet(NewSheet(s));
    FillDataSet(s, 0, *sheet);
    EXPECT_EQ(s.AmountA[0], 0.0);
    EXPECT_EQ(s.DataError[1], 0.0);
    EXPECT_EQ(sheet->Replicates().CellText(1, kX), QStringLiteral("1.00"));
    EXPECT_TRUE(sheet->Replicates().CellText(1, kFirst).isEmpty());
    EXPECT_EQ(sheet->Means().CellText(0, kFirst), QStringLiteral("0.00000E+00"));
    ASSERT_EQ(s.ResultTextTable.Extent1(), 3u);
    EXPECT_EQ(s.ResultTextTable(1, 0), QStringLiteral("Mean [mcg/cm2]"));
    // ResultTextTable is indexed by column, then row; row 2 holds the second time point, shown
    // with the x pattern "0.00".
    EXPECT_EQ(s.ResultTextTable(0, 2), QStringLiteral("1.00"));
    EXPECT_EQ(s.ResultTextTable(1, 2), QStringLiteral("3.00000E+00"));
}

TEST(ObservedData, ACaseClearedOfItsDataShowsNoRow)
{
    ModelState s = DataState(5, 4);
    s.RepCount = 1;
    s.RepColumns = 3;
    s.RepTime = {0, 1};
    s.RepValue.Resize(2, 4);
    // The 5 written here is cleared by ClearResultArrays, so the filled sheet must show no value
    // anywhere.
    s.RepValue(1, 2) = 5;
    ClearResultArrays(s);  // a new case keeps the column count with one row of zeros
    std::unique_ptr<DataSheet> sheet(NewSheet(s));
    FillDataSet(s, 0, *sheet);
    for (int column = kX; column < 6; ++column) {
        EXPECT_FALSE(sheet->Replicates().Value(0, column).has_value()) << column;
        // The means grid has columns only up to 3, so larger column numbers are clipped to 3.
        EXPECT_FALSE(sheet->Means().Value(0, std::min(column, 3)).has_value()) << column;
    }
}

// Data typed or pasted into every data type, averaged, read, saved and read back: the data
// sets and the grids come back identical.
TEST(ObservedData, EveryDataTypeComesBackIdenticalAfterSaveAndReopen)
{
    struct Row {
        qint16 type, category, layers;
    };
    const Row rows[] = {{1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 4, 0}};
    QTemporaryDir folder;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type * 10 + r.layers);
        ModelState s = DataState(r.type, r.category);
        s.AnalysisLayers = r.layers;
        s.AmountUnit = 2;
        s.BloodConcUnit = 2;
        s.DepthUnit = 1;
        s.EstimationData.ThicknessSC = 1;  // thicker than every depth below
        // Only type 1 with one layer carries two data sets; each set gets its own sheet.
        const int sets = r.type == 1 && r.layers == 1 ? 2 : 1;
        std::unique_ptr<DataSheet> sheets[2];
        for (int set = 0; set < sets; ++set) {
            sheets[set].reset(NewSheet(s));
            ObservedTableModel& grid = sheets[set]->Replicates();
            // The block holds a blank cell, a tiny value and values with more digits than are
            // shown, so the round trip must keep the held values, not the shown texts.
            ASSERT_TRUE(
                grid.SetTextBlock(
                        0, kX, {{"0.125", "1.25", "1.5", "1.0000001"}, {"0.3333333", "2e-7", "", "3"}, {"1.5", "12.5"}})
                    .isEmpty());
            grid.SetEditText(3, kX, QStringLiteral("2.5"));
            // The value in replicate column 6 of row 3 makes six replicate columns and four
            // points.
            grid.SetEditText(3, kFirst + 5, QStringLiteral("7.75"));
            ASSERT_TRUE(grid.FinishEdit().isEmpty());
            sheets[set]->ComputeAll();
            QString message;
            ASSERT_TRUE(ReadDataSet(s, set, *sheets[set], message)) << message.toStdString();
        }
        EXPECT_EQ(s.RepColumns, 6);
        EXPECT_EQ(ObservedPointCount(s, 0), 4);

        // Each row's file is named by its index in rows.
        const QString path = folder.filePath(QStringLiteral("case%1.pmdt").arg(&r - rows));
        ASSERT_TRUE(StoreModelFile(s, path, true).ok);
        ModelState read = s;
        ASSERT_TRUE(ReadModelFile(read, path, read.DataType, false).ok);
        for (int set = 0; set < sets; ++set) {
            std::unique_ptr<DataSheet> reopened(NewSheet(read));
            FillDataSet(read, set, *reopened);
            // Row 4 and columns up to 9 lie beyond the data, so they also check that nothing extra
            // appears after reopening.
            for (int row = 0; row < 5; ++row)
                for (int column = kX; column < 10; ++column) {
                    EXPECT_EQ(reopened->Replicates().Value(row, column), sheets[set]->Replicates().Value(row, column))
                        << row << "," << column;
                    EXPECT_EQ(reopened->Replicates().CellText(row, column),
                              sheets[set]->Replicates().CellText(row, column));
                }
            for (int row = 0; row < 5; ++row)
                for (int column = kX; column < 4; ++column)
                    EXPECT_EQ(reopened->Means().Value(row, column), sheets[set]->Means().Value(row, column))
                        << row << "," << column;
            // Reading the reopened sheet into a copy must give back the arrays that the first read
            // stored.
            ModelState again = read;
            QString message;
            ASSERT_TRUE(ReadDataSet(again, set, *reopened, message));
            EXPECT_EQ(again.RepValue, s.RepValue);
            EXPECT_EQ(again.RepTime, s.RepTime);
            EXPECT_EQ(again.TimePoints, s.TimePoints);
            EXPECT_EQ(again.DataError, s.DataError);
            // The second data set is the permeation file's alone (the release file's AmountB
            // is its fitted curve); the other files leave it empty.
            if (r.type == 1)
                EXPECT_EQ(again.RepValue2, s.RepValue2);
            if (r.type <= 2)
                EXPECT_EQ(again.AmountB, s.AmountB);
        }
    }
}

}  // namespace
