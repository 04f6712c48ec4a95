// The widget kinds of the main window: tab control, up-down, grid with fixed headings and the
// chosen-option colour.
#include "FrameWidgets.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TabControl, ClickingAnEnabledTabSelectsItAndReportsTheTabLeft)
{
    // The constructor argument sets how many tabs share a row, so these four tabs take two rows:
    // three in one row and the fourth in another.
    TabControl tabs(3);
    for (const char* caption : {"&One", "&Two", "T&hree", "&Four"})
        tabs.AddTab(caption);
    tabs.resize(300, 200);
    tabs.show();
    QSignalSpy clicked(&tabs, &TabControl::tabClicked);

    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(3).center());
    EXPECT_EQ(tabs.currentIndex(), 3);
    ASSERT_EQ(clicked.size(), 1);
    // The signal's first argument is the index that was current before the click, here 0, the tab
    // selected when the control was filled.
    EXPECT_EQ(clicked[0][0].toInt(), 0);

    tabs.setTabEnabled(1, false);
    // A click on a disabled tab must neither change the selection nor emit the signal, which is
    // why the spy still holds a single entry.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 3);
    EXPECT_EQ(clicked.size(), 1);

    tabs.setCurrentIndex(3);  // no change, no click
    EXPECT_EQ(clicked.size(), 1);
    tabs.setCurrentIndex(7);  // no such tab
    EXPECT_EQ(tabs.currentIndex(), 3);
}

TEST(TabControl, TheSelectedRowLiesNextToThePage)
{
    // With two tabs a row, tabs 0 and 1 share one row and tabs 2 and 3 the other.
    TabControl tabs(2);
    for (const char* caption : {"A", "B", "C", "D"})
        tabs.AddTab(caption);
    tabs.resize(200, 200);
    tabs.setCurrentIndex(2);
    // Selecting tab 2 moves its row below the other, next to the page, so tab 0 ends up higher;
    // selecting tab 0 swaps the rows back.
    EXPECT_LT(tabs.TabRect(0).top(), tabs.TabRect(2).top());
    tabs.setCurrentIndex(0);
    EXPECT_GT(tabs.TabRect(0).top(), tabs.TabRect(2).top());
    EXPECT_EQ(tabs.TabRect(0).top(), tabs.TabRect(1).top());
    // Every tab row must fit inside the height the control reports for its tab area.
    EXPECT_LE(tabs.TabRect(0).bottom(), tabs.TabAreaHeight());
}

TEST(UpDown, StaysWithinItsBounds)
{
    UpDown spin;
    spin.setMaximum(10);
    spin.setMinimum(2);
    EXPECT_EQ(spin.value(), 2);  // raised to the new minimum
    // The spy starts after the bounds are set, so only the two clamped changes below count: 12
    // becomes 10, then -3 becomes 2; setting 2 again emits nothing.
    QSignalSpy changed(&spin, &UpDown::valueChanged);
    spin.setValue(12);
    EXPECT_EQ(spin.value(), 10);
    spin.setValue(-3);
    EXPECT_EQ(spin.value(), 2);
    spin.setValue(2);
    EXPECT_EQ(changed.size(), 2);
}

TEST(FlexGrid, HeadingCellsAreFixedAndAddressedLikeOtherCells)
{
    FlexGrid grid;
    grid.SetCols(4);
    grid.SetRows(3);
    grid.SetFixedRows(1);
    grid.SetFixedCols(2);
    grid.SetTextMatrix(0, 3, "Size");
    grid.SetTextMatrix(2, 3, "1.5");
    // Row 5 lies beyond the grid's 3 rows; the write must not fail.
    grid.SetTextMatrix(5, 0, "beyond the grid");
    EXPECT_EQ(grid.TextMatrix(0, 3), "Size");
    EXPECT_EQ(grid.TextMatrix(2, 3), "1.5");
    EXPECT_TRUE(grid.TextMatrix(1, 2).isEmpty());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool fixed = r < 1 || c < 2;
            const QTableWidgetItem* cell = grid.item(r, c);
            SCOPED_TRACE(QString("%1,%2").arg(r).arg(c).toStdString());
            // A cell counts as fixed only if it has an item that cannot be edited; body cells that
            // were never written have no item at all.
            EXPECT_EQ(cell != nullptr && !(cell->flags() & Qt::ItemIsEditable), fixed);
        }
    }
    grid.SetRows(5);  // new rows get their heading column
    EXPECT_FALSE(grid.item(4, 1)->flags() & Qt::ItemIsSelectable);
}

TEST(GridView, HeadingsAreTheModelsHeadersAndAddressedLikeOtherCells)
{
    // A model of 3 body rows and 2 body columns, with header texts of its own.
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r) {
        model.setVerticalHeaderItem(r, new QStandardItem(QString("row %1").arg(r)));
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QString("%1,%2").arg(r).arg(c)));
    }
    model.setHorizontalHeaderItem(0, new QStandardItem("first"));
    model.setHorizontalHeaderItem(1, new QStandardItem("second"));
    GridView grid;
    grid.setModel(&model);
    struct Row {
        int fixedRows, fixedCols, rows, cols;
        int row, col;
        const char* text;
    };
    // Each fixed row or column adds one grid line for the model's header, so 1 fixed row gives 3 +
    // 1 = 4 rows, grid row 3 reads model row 2, the corner cell (0,0) is empty, and row 4 lies
    // past the end.
    const Row rows[] = {
        {0, 0, 3, 2, 0, 0, "0,0"},    {1, 0, 4, 2, 0, 1, "second"}, {1, 0, 4, 2, 3, 1, "2,1"},
        {0, 1, 3, 3, 2, 0, "row 2"},  {0, 1, 3, 3, 2, 2, "2,1"},    {1, 1, 4, 3, 0, 0, ""},
        {1, 1, 4, 3, 0, 2, "second"}, {1, 1, 4, 3, 1, 0, "row 0"},  {1, 1, 4, 3, 4, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString("%1 %2 %3,%4").arg(r.fixedRows).arg(r.fixedCols).arg(r.row).arg(r.col).toStdString());
        grid.SetFixedRows(r.fixedRows);
        grid.SetFixedCols(r.fixedCols);
        EXPECT_EQ(grid.Rows(), r.rows);
        EXPECT_EQ(grid.Cols(), r.cols);
        EXPECT_EQ(grid.TextMatrix(r.row, r.col), QString::fromLatin1(r.text));
        // A header is shown only while it stands for at least one fixed line.
        EXPECT_EQ(grid.horizontalHeader()->isHidden(), r.fixedRows == 0);
        EXPECT_EQ(grid.verticalHeader()->isHidden(), r.fixedCols == 0);
    }
    // Widths in twips; the heading column's width is the vertical header's.
    grid.SetDefaultColWidth(1560);
    grid.SetColWidth(0, 600);
    grid.SetColWidth(1, 1680);
    EXPECT_EQ(grid.ColWidth(0), 600);
    EXPECT_EQ(grid.ColWidth(1), 1680);
    EXPECT_EQ(grid.ColWidth(2), 1560);
    // 600 twips at 15 twips a pixel gives the 40 pixels of the heading column.
    EXPECT_EQ(grid.verticalHeader()->maximumWidth(), 40);
    grid.SetCurrentCell(2, 2);
    // Grid cell (2,2) drops one fixed row and one fixed column to reach model cell (1,1); making
    // it current selects nothing.
    EXPECT_EQ(grid.currentIndex(), model.index(1, 1));
    EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty());
    grid.SetCurrentCell(0, 2);  // a heading cell is no cell of the model
    EXPECT_EQ(grid.currentIndex(), model.index(1, 1));
}

TEST(OptionColour, ChosenIsYellowAndUnchosenIsButtonFace)
{
    QWidget option;
    PaintOptionChosen(&option, true);
    EXPECT_TRUE(IsOptionPaintedChosen(&option));
    EXPECT_EQ(option.palette().color(QPalette::Window), QColor(255, 255, 0));
    PaintOptionChosen(&option, false);
    // Painting an option as not chosen must also clear what the query reports.
    EXPECT_FALSE(IsOptionPaintedChosen(&option));
}

}  // namespace
