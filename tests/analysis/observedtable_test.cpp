#include "observedtable.h"

#include <QSignalSpy>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr int kX = ObservedTableModel::kXColumn;
constexpr int kFirst = ObservedTableModel::kFirstValueColumn;

// In vitro amounts in [ng/cm2]: the grid shows 1000 x the internal mcg/cm2.
DataGridUnits Nanograms() { return GetDataGridUnits(1, 0, 2, QString()); }

class Sheet : public ::testing::Test {
protected:
    void SetUp() override { sheet.SetUnits(GetDataGridUnits(1, 0, 1, QString()), u'.', 0); }

    QString Paste(int top, int left, const QList<QStringList>& cells)
    {
        return sheet.Replicates().SetTextBlock(top, left, cells);
    }
    QString MeanText(int row) { return sheet.Means().CellText(row, kFirst); }
    QString ErrorText(int row) { return sheet.Means().CellText(row, kFirst + 1); }

    DataSheet sheet;
};

TEST_F(Sheet, TypingAReplicateUpdatesItsRowAtOnce)
{
    ObservedTableModel& r = sheet.Replicates();
    r.SetEditText(0, kX, QStringLiteral("0.5"));
    r.SetEditText(0, kFirst, QStringLiteral("1"));
    EXPECT_EQ(MeanText(0), QStringLiteral("1.00000E+00"));
    r.SetEditText(0, kFirst, QStringLiteral("1.5"));  // the next key of the same cell
    EXPECT_EQ(MeanText(0), QStringLiteral("1.50000E+00"));
    EXPECT_EQ(r.CellText(0, kFirst), QStringLiteral("1.5"));  // shown as typed while typing
    EXPECT_TRUE(r.FinishEdit().isEmpty());
    EXPECT_EQ(r.CellText(0, kFirst), QStringLiteral("1.50000E+00"));
    EXPECT_EQ(sheet.Means().CellText(0, kX), QStringLiteral("0.50"));
    r.SetEditText(0, kFirst + 1, QStringLiteral("2.5"));
    r.SetEditText(0, kFirst + 2, QStringLiteral("3.5"));
    EXPECT_TRUE(r.FinishEdit().isEmpty());
    EXPECT_EQ(MeanText(0), QStringLiteral("2.50000E+00"));
    EXPECT_EQ(ErrorText(0), QStringLiteral("1.00000E+00"));
}

// The errors shown are of the type the header names: a sheet shown as S.E. computes S.E., and
// turning it to the other type recomputes every row that has replicates, never only some.
TEST_F(Sheet, ErrorsAreAlwaysOfTheTypeTheHeaderNames)
{
    ObservedTableModel& m = sheet.Means();
    // Rows 0 and 1 have replicates (1, 2, 3 and 2, 4, 6); row 2 a mean and error typed alone.
    ASSERT_TRUE(Paste(0, kX, {{"0", "1", "2", "3"}, {"1", "2", "4", "6"}}).isEmpty());
    ASSERT_TRUE(m.SetTextBlock(2, kX, {{"2", "5", "0.5"}}).isEmpty());
    struct Row {
        qint16 type;
        const char* header;
        double error0, error1;  // S.D. 1 and 2; S.E. = S.D. / sqrt(3)
    };
    const Row rows[] = {{1, "S.E. [mcg/cm2]", 1 / std::sqrt(3.0), 2 / std::sqrt(3.0)},
                        {0, "S.D. [mcg/cm2]", 1.0, 2.0},
                        {1, "S.E. [mcg/cm2]", 1 / std::sqrt(3.0), 2 / std::sqrt(3.0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.header);
        sheet.SetErrorType(r.type);
        EXPECT_EQ(sheet.ErrorType(), r.type);
        EXPECT_EQ(m.Header(kFirst + 1), QLatin1String(r.header));
        EXPECT_NEAR(*m.Value(0, kFirst + 1), r.error0, 1e-12);
        EXPECT_NEAR(*m.Value(1, kFirst + 1), r.error1, 1e-12);
        EXPECT_EQ(m.Value(2, kFirst + 1), 0.5);  // no replicates: nothing to recompute it from
        // Typing computes the row in the type shown.
        sheet.Replicates().SetEditText(1, kFirst + 2, QStringLiteral("6"));
        EXPECT_TRUE(sheet.Replicates().FinishEdit().isEmpty());
        EXPECT_NEAR(*m.Value(1, kFirst + 1), r.error1, 1e-12);
    }
    // Units set with a type show the errors in the grid as that type, without recomputing.
    ASSERT_TRUE(m.SetTextBlock(0, kFirst + 1, {{"0.25"}}).isEmpty());
    sheet.SetUnits(GetDataGridUnits(1, 0, 1, QString()), u'.', 0);
    EXPECT_EQ(m.Header(kFirst + 1), QStringLiteral("S.D. [mcg/cm2]"));
    EXPECT_EQ(m.Value(0, kFirst + 1), 0.25);
}

TEST_F(Sheet, ATextThatIsNoAllowedNumberIsRefusedAndTheCellKeepsItsValue)
{
    ObservedTableModel& r = sheet.Replicates();
    ASSERT_TRUE(Paste(2, kX, {{"1", "4"}}).isEmpty());
    struct Row {
        const char* typed;
        const char* reason;
    };
    const Row rows[] = {{"4e", "is not a number"},
                        {"1.5.", "is not a number"},
                        {"abc", "is not a number"},
                        {"-2", "below 0"},
                        {"1e400", "is not a number"},
                        {"1.5e301", "\"1.5e301\" is too large; the largest value is 1.00000E+301."},
                        {"9e-302", "\"9e-302\" is too small; the smallest value above 0 is 1.00000E-301."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        r.SetEditText(2, kFirst, QString::fromLatin1(row.typed));
        // Asked for while the typing goes on, the refusal is the one ending the typing gives.
        const QString asked = r.EditRefusal();
        EXPECT_TRUE(r.IsEditing());
        const QString refusal = r.FinishEdit();
        EXPECT_EQ(asked, refusal);
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Point 3, \"1 [mcg/cm2]\": "))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(row.reason))) << refusal.toStdString();
        EXPECT_EQ(r.Value(2, kFirst), 4.0);
        EXPECT_EQ(MeanText(2), QStringLiteral("4.00000E+00"));
    }
}

// A text that can stand, or none typed, has no refusal, and asking for it ends no typing: the
// cell shows the text typed and holds its value already.
TEST_F(Sheet, ATextThatCanStandHasNoRefusalAndTheTypingGoesOn)
{
    ObservedTableModel& r = sheet.Replicates();
    ASSERT_TRUE(Paste(2, kX, {{"1", "4"}}).isEmpty());
    EXPECT_EQ(r.EditRefusal(), QString());
    struct Row {
        const char* typed;
        std::optional<double> value;
    };
    const Row rows[] = {{"3", 3.0}, {"0.5", 0.5}, {"", std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        r.SetEditText(2, kFirst, QString::fromLatin1(row.typed));
        EXPECT_EQ(r.EditRefusal(), QString());
        EXPECT_TRUE(r.IsEditing());
        EXPECT_EQ(r.CellText(2, kFirst), QString::fromLatin1(row.typed));
        EXPECT_EQ(r.Value(2, kFirst), row.value);
    }
    r.CancelEdit();
    EXPECT_EQ(r.Value(2, kFirst), 4.0);
}

TEST_F(Sheet, AnEmptiedRowLosesItsMeanAndPasteAndDeleteRecompute)
{
    ObservedTableModel& r = sheet.Replicates();
    ASSERT_TRUE(Paste(0, kX, {{"0", "1", "2", "3"}, {"1", "4", "5", "6"}}).isEmpty());
    EXPECT_EQ(MeanText(1), QStringLiteral("5.00000E+00"));
    ASSERT_TRUE(Paste(1, kFirst, {{"7"}}).isEmpty());  // a pasted value recomputes its row
    EXPECT_EQ(MeanText(1), QStringLiteral("6.00000E+00"));
    ASSERT_TRUE(Paste(1, kFirst + 1, {{""}}).isEmpty());  // Delete empties one cell
    EXPECT_EQ(MeanText(1), QStringLiteral("6.50000E+00"));
    EXPECT_EQ(ErrorText(1), QStringLiteral("0.00000E+00"));
    ASSERT_TRUE(Paste(1, kFirst, {{"", "", ""}}).isEmpty());  // Cut of the whole row
    EXPECT_TRUE(MeanText(1).isEmpty());
    EXPECT_TRUE(ErrorText(1).isEmpty());
    EXPECT_EQ(sheet.Means().CellText(1, kX), QStringLiteral("1.00"));
    r.SetEditText(0, kFirst, QString());  // Backspace down to nothing empties the cell
    EXPECT_TRUE(r.FinishEdit().isEmpty());
    EXPECT_FALSE(r.Value(0, kFirst).has_value());
    EXPECT_EQ(MeanText(0), QStringLiteral("2.50000E+00"));
}

TEST_F(Sheet, ABlockIsTakenWholeOrNotAtAll)
{
    ASSERT_TRUE(Paste(0, kX, {{"0", "1"}, {"1", "2"}}).isEmpty());
    const QString refusal = Paste(0, kX, {{"5", "9"}, {"6", "x7"}});
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Point 2, \"1 [mcg/cm2]\": \"x7\" is not a number.")))
        << refusal.toStdString();
    EXPECT_EQ(sheet.Replicates().Value(0, kX), 0.0);
    EXPECT_EQ(sheet.Replicates().Value(0, kFirst), 1.0);
    EXPECT_EQ(MeanText(0), QStringLiteral("1.00000E+00"));

    // Texts that would fall outside the grid refuse the block; blanks there are ignored.
    EXPECT_FALSE(Paste(255, kX, {{"1"}, {"2"}}).isEmpty());
    EXPECT_FALSE(sheet.Replicates().Value(255, kX).has_value());
    EXPECT_TRUE(Paste(255, kX, {{"1"}, {""}}).isEmpty());
    EXPECT_EQ(sheet.Replicates().Value(255, kX), 1.0);
    QStringList wide(ObservedTableModel::kReplicates + 2, QStringLiteral("1"));
    EXPECT_FALSE(Paste(3, kX, {wide}).isEmpty());
    EXPECT_FALSE(sheet.Replicates().Value(3, kX).has_value());
}

TEST_F(Sheet, AFullGridPastesAndEveryRowIsComputed)
{
    QList<QStringList> block;
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        QStringList cells{QString::number(row)};
        for (int k = 0; k < ObservedTableModel::kReplicates; ++k)
            cells.append(QString::number(row + k));  // mean row + 127.5
        block.append(cells);
    }
    QSignalSpy edits(&sheet.Replicates(), &ObservedTableModel::cellsEdited);
    ASSERT_TRUE(Paste(0, kX, block).isEmpty());
    EXPECT_EQ(edits.count(), 1);  // one notice for the whole block
    for (int row : {0, 1, 128, 255}) {
        SCOPED_TRACE(row);
        EXPECT_DOUBLE_EQ(*sheet.Means().Value(row, kFirst), row + 127.5);
        // Sample S.D. of 256 consecutive integers: sqrt(256 * 257 / 12).
        EXPECT_NEAR(*sheet.Means().Value(row, kFirst + 1), std::sqrt(256.0 * 257.0 / 12.0), 1e-9);
    }
}

TEST_F(Sheet, MeanAndErrorCommandKeepsRowsWithoutReplicates)
{
    ObservedTableModel& m = sheet.Means();
    ASSERT_TRUE(m.SetTextBlock(0, kX, {{"0", "3", "0.5"}, {"1", "4", "0.25"}}).isEmpty());
    ASSERT_TRUE(Paste(1, kX, {{"2", "6", "8"}}).isEmpty());
    sheet.ComputeAll();
    EXPECT_FALSE(m.Value(0, kX).has_value());  // x follows the replicate grid, empty included
    EXPECT_EQ(m.Value(0, kFirst), 3.0);        // no replicates: the typed mean stays
    EXPECT_EQ(m.Value(1, kX), 2.0);
    EXPECT_EQ(m.Value(1, kFirst), 7.0);
}

TEST(ObservedTableModel, AUnitChangeRescalesTheDisplayOnly)
{
    ObservedTableModel grid(2);
    grid.SetUnits(GetDataGridUnits(1, 0, 1, QString()), MeanErrorGridHeaders(GetDataGridUnits(1, 0, 1, {}), 0), u'.');
    ASSERT_TRUE(grid.SetTextBlock(0, kX, {{"0.125", "1.5"}}).isEmpty());
    EXPECT_EQ(grid.CellText(0, kX), QStringLiteral("0.13"));  // shown rounded, held whole
    EXPECT_EQ(grid.Value(0, kX), 0.125);
    grid.SetUnits(Nanograms(), MeanErrorGridHeaders(Nanograms(), 0), u'.');
    EXPECT_EQ(grid.CellText(0, kFirst), QStringLiteral("1.50000E+03"));
    EXPECT_EQ(grid.Value(0, kFirst), 1.5);
    // Typed in the unit shown: 2 ng/cm2 is 0.002 mcg/cm2, and the limits are in it too.
    ASSERT_TRUE(grid.SetTextBlock(1, kX, {{"1", "2"}}).isEmpty());
    EXPECT_DOUBLE_EQ(*grid.Value(1, kFirst), 0.002);
    EXPECT_TRUE(grid.SetTextBlock(2, kX, {{"2", "1e304"}}).isEmpty());
    EXPECT_EQ(grid.SetTextBlock(2, kX, {{"2", "2e304"}}),
              "Point 3, \"Mean [ng/cm2]\": \"2e304\" is too large; the largest value is 1.00000E+304. Nothing was "
              "pasted.");
}

TEST(ObservedTableModel, ACommaSeparatorReadsAndShowsTheComma)
{
    ObservedTableModel grid(2);
    const DataGridUnits units = GetDataGridUnits(1, 0, 1, QString());
    grid.SetUnits(units, MeanErrorGridHeaders(units, 0), u',');
    ASSERT_TRUE(grid.SetTextBlock(0, kX, {{"0,5", "1,5"}}).isEmpty());
    EXPECT_EQ(grid.Value(0, kFirst), 1.5);
    EXPECT_EQ(grid.CellText(0, kFirst), QStringLiteral("1,50000E+00"));
    // Never read as 1 or 15, and told the decimal sign.
    EXPECT_EQ(grid.SetTextBlock(0, kX, {{"1.5"}}).toStdString(),
              "Point 1, \"Time [h]\": \"1.5\" is not a number. The decimal sign is \",\". Nothing was pasted.");
    EXPECT_EQ(grid.Value(0, kX), 0.5);
}

TEST(ObservedTableModel, PointNumbersAreHeadingsAndValuesAreRightAligned)
{
    ObservedTableModel grid(ObservedTableModel::kReplicates);
    EXPECT_EQ(grid.rowCount(), 256);
    EXPECT_EQ(grid.columnCount(), 257);
    EXPECT_EQ(grid.headerData(255, Qt::Vertical).toString(), QStringLiteral("256"));
    EXPECT_TRUE(grid.flags(grid.index(0, kX)).testFlag(Qt::ItemIsSelectable));
    EXPECT_FALSE(grid.flags(grid.index(0, kX)).testFlag(Qt::ItemIsEditable));  // typed by the key protocol
    const auto align = grid.data(grid.index(0, kFirst), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(align.testFlag(Qt::AlignRight));
}

}  // namespace
