/*
 * Checks the grid clipboard helpers. SplitPasteText turns tab- and line-separated text into a
 * block of cells, bounded by row and column limits. PasteIntoGrid writes that block from the
 * current cell, clips it to the grid, skips cells that cannot be edited and selects what it wrote.
 * CopySelection and CutGridSelection put the selected block on the clipboard as text, or a
 * widget's picture, and cut also blanks the writable cells. The same calls work on a QTableWidget
 * and on a QTableView over a model, and a model offering SetTextBlock gets each block in one call.
 * Every test shares the one system clipboard, so each sets it before it pastes.
 */
#include "GridClipboard.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A cell without an item reads as an empty string, the same as a cell a cut has blanked.
QString Cell(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// A grid whose every cell holds "r,c", so untouched cells are easy to recognise.
void FillGrid(QTableWidget& grid, int rows, int columns)
{
    grid.setRowCount(rows);
    grid.setColumnCount(columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
}

}  // namespace

TEST(SplitPasteText, AcceptsEveryLineEnd)
{
    struct Row {
        const char* text;
        int rows;
        int columns;
        const char* lastCell;
    };
    // For example, "1\r2\r": a lone CR ends a line and the trailing one adds no row, so the result
    // is 2 rows of 1 column with last cell "2".
    const Row rows[] = {
        {"1\t2\n3\t4", 2, 2, "4"},
        {"1\t2\r\n3\t4\r\n", 2, 2, "4"},  // spreadsheet copy: trailing CR LF adds no row
        {"1\t2\n3\t4\n", 2, 2, "4"},
        {"1\r2\r3", 3, 1, "3"},
        {"1\r2\r", 2, 1, "2"},
        {"a\tb\tc\nd", 2, 3, "d"},  // the longest row decides the columns
        {"x", 1, 1, "x"},
        {"1\t\t3\n", 1, 3, "3"},  // empty cells count
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const PasteBlock block = SplitPasteText(QString::fromLatin1(row.text));
        EXPECT_EQ(block.Rows, row.rows);
        EXPECT_EQ(block.Columns, row.columns);
        // ASSERT rather than EXPECT, so that last() is never called on an empty list.
        ASSERT_EQ(block.Cells.size(), row.rows);
        // Short rows are not padded: for "a\tb\tc\nd", Columns is 3 but the last row holds only
        // "d".
        EXPECT_EQ(block.Cells.last().last(), QString::fromLatin1(row.lastCell));
    }
}

// Nothing past the limits is split; of the text past them, the first cell that is not blank
// is kept once (cut short), one place past the limits, for the grid to refuse.
TEST(SplitPasteText, SplitsNothingPastTheLimitsButOneCellToRefuse)
{
    struct Row {
        const char* name;
        QString text;
        int maxRows, maxColumns;
        QList<QStringList> cells;
    };
    // This is 1,048,576 characters; the last row expects it cut to 64.
    const QString longCell(1 << 20, u'x');
    // Take "a row past" with limits 2 x 2: the third line splits into "", " ", "5" and "6". The
    // blanks are skipped, "5" is kept as the only cell of a third row, and "6" is dropped.
    const Row rows[] = {
        {"fits", "1\t2\n3\t4\n", 2, 2, {{"1", "2"}, {"3", "4"}}},
        {"a column past, kept once", "1\t2\t3\n4\t5\t6\n", 2, 2, {{"1", "2", "3"}, {"4", "5"}}},
        {"blank cells past the limits", "1\t \t\n\t\n \r\n", 1, 1, {{"1"}}},
        {"a row past", "1\t2\n3\t4\n\t \t5\t6\n", 2, 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
        {"rows past after a column past", "1\t2\t3\n4\n5\n", 1, 2, {{"1", "2", "3"}}},
        {"a long cell past is cut", "1\t" + longCell, 1, 1, {{"1", QString(64, u'x')}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PasteBlock block = SplitPasteText(r.text, r.maxRows, r.maxColumns);
        EXPECT_EQ(block.Cells, r.cells);
        // Rows counts the extra row that holds the cell to refuse.
        EXPECT_EQ(block.Rows, r.cells.size());
    }

    // 100,000 rows of 300 cells (60 million characters) into a grid of 256 x 257 cells.
    const QString huge = (QStringLiteral("1\t").repeated(299) + QStringLiteral("1\n")).repeated(100000);
    // Row 0 has 300 cells, so its column 257 is the first non-blank cell past the limits. That
    // gives 256 x 257 = 65,792 cells plus 1, no extra row, and Columns = 258.
    const PasteBlock block = SplitPasteText(huge, 256, 257);
    qsizetype cells = 0;
    for (const QStringList& row : block.Cells)
        cells += row.size();
    EXPECT_EQ(cells, 256 * 257 + 1);
    EXPECT_EQ(block.Rows, 256);
    EXPECT_EQ(block.Columns, 258);
}

TEST(GridClipboard, PasteFillsTheBlockFromTheCurrentCell)
{
    struct Row {
        const char* text;
        int row, column;          // current cell
        int lastRow, lastColumn;  // selection after the paste
        const char* below;        // the cell under the current one
        const char* belowRight;
    };
    // In the last row, on a 4 x 3 grid at (2,1), the 3 x 3 block is clipped to rows 2-3 and
    // columns 1-2, so the selection ends at (3,2).
    const Row rows[] = {
        {"a\tb\r\nc\td\r\n", 1, 1, 2, 2, "c", "d"},
        {"a\tb\nc\td\n", 1, 1, 2, 2, "c", "d"},
        {"a\tb\rc\td", 1, 1, 2, 2, "c", "d"},
        {"a\tb\tc\nd\te\tf\ng\th\ti", 2, 1, 3, 2, "d", "e"},  // larger than the grid: clipped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Each row gets a new grid, but the clipboard is shared and is set again.
        QTableWidget grid;
        FillGrid(grid, 4, 3);
        grid.setCurrentCell(row.row, row.column);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(row.text));
        PasteIntoGrid(&grid);
        EXPECT_EQ(Cell(grid, row.row, row.column), QStringLiteral("a"));
        EXPECT_EQ(Cell(grid, row.row, row.column + 1), QStringLiteral("b"));
        EXPECT_EQ(Cell(grid, row.row + 1, row.column), QString::fromLatin1(row.below));
        EXPECT_EQ(Cell(grid, row.row + 1, row.column + 1), QString::fromLatin1(row.belowRight));
        // Cells outside the block keep their contents; a trailing line end blanks no row.
        EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("0,0"));
        // When the block ends above the grid's last row, the cell below it must still read "r,c".
        // Treating a trailing line end as a blank row would fail this check.
        if (row.lastRow < 3) {
            EXPECT_EQ(Cell(grid, row.lastRow + 1, row.column),
                      QStringLiteral("%1,%2").arg(row.lastRow + 1).arg(row.column));
        }
        // The paste leaves exactly one selected range, covering only the part that was written.
        const QList<QTableWidgetSelectionRange> selected = grid.selectedRanges();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().topRow(), row.row);
        EXPECT_EQ(selected.first().leftColumn(), row.column);
        EXPECT_EQ(selected.first().bottomRow(), row.lastRow);
        EXPECT_EQ(selected.first().rightColumn(), row.lastColumn);
    }
}

TEST(GridClipboard, ShortRowsLeaveTheirOtherCellsAlone)
{
    QTableWidget grid;
    FillGrid(grid, 3, 3);
    grid.setCurrentCell(0, 0);
    // Row 1 holds only "d", so (1,1) and (1,2) are not touched.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc\nd\n"));
    PasteIntoGrid(&grid);
    EXPECT_EQ(Cell(grid, 0, 2), QStringLiteral("c"));
    EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("d"));
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("1,1"));
    EXPECT_EQ(Cell(grid, 2, 0), QStringLiteral("2,0"));
}

TEST(GridClipboard, EmptyClipboardPastesNothing)
{
    QTableWidget grid;
    FillGrid(grid, 2, 2);
    grid.setCurrentCell(0, 0);
    // After clear, ClipboardHasText is false and the paste must change no cell.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardHasText());
    PasteIntoGrid(&grid);
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("0,0"));
}

TEST(GridClipboard, CopyAndCutTakeTheSelectedBlock)
{
    QTableWidget grid;
    FillGrid(grid, 4, 3);
    grid.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
    // A source of 0 copies the grid. Cells are joined by tabs and rows by "\n", with no line end
    // after the last row.
    CopySelection(0, &grid, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,1\t1,2\n2,1\t2,2"));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("1,1"));

    // Cut copies the same text, then blanks the block; the loop checks that only those four cells
    // changed.
    CutGridSelection(&grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,1\t1,2\n2,1\t2,2"));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            // c >= 1 is enough because the columns end at 2.
            const bool inBlock = r >= 1 && r <= 2 && c >= 1;
            EXPECT_EQ(Cell(grid, r, c), inBlock ? QString() : QStringLiteral("%1,%2").arg(r).arg(c));
        }
}

TEST(GridClipboard, CopySourceChoosesTextOrPicture)
{
    QTableWidget grid;
    FillGrid(grid, 2, 2);
    grid.setCurrentCell(0, 1);
    QLabel picture;
    picture.resize(40, 30);

    // Source 1 copies the picture widget as an image of the widget's size (40 x 30), and the
    // clipboard then holds no text.
    CopySelection(1, &grid, &picture);
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));

    CopySelection(0, &grid, &picture);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0,1"));

    // Source 2 leaves neither text nor an image on the clipboard.
    CopySelection(2, &grid, &picture);
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST(GridClipboard, HeadingCellsAreNeverOverwritten)
{
    QTableWidget grid;
    FillGrid(grid, 3, 3);
    for (int i = 0; i < 3; ++i) {
        // These flags leave out ItemIsEditable, which marks the cells as headings.
        grid.item(0, i)->setFlags(Qt::ItemIsEnabled);  // heading row
        grid.item(i, 0)->setFlags(Qt::ItemIsEnabled);  // heading column
    }
    grid.setCurrentCell(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
    // The 2 x 2 block at (0,0) covers three heading cells; they are skipped rather than shifted,
    // so only (1,1) gets its "d".
    PasteIntoGrid(&grid);
    EXPECT_EQ(Cell(grid, 0, 0), QStringLiteral("0,0"));
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("0,1"));
    EXPECT_EQ(Cell(grid, 1, 0), QStringLiteral("1,0"));
    EXPECT_EQ(Cell(grid, 1, 1), QStringLiteral("d"));

    grid.clearSelection();
    grid.setCurrentCell(0, 1);
    // Cutting a heading cell copies its text but leaves the cell as it was.
    CutGridSelection(&grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0,1"));
    EXPECT_EQ(Cell(grid, 0, 1), QStringLiteral("0,1"));
}

namespace {

// A model that takes blocks whole: it refuses any block holding "bad", and counts the blocks.
class BlockModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // 4 rows of 3 empty strings, matching rowCount and columnCount.
    BlockModel() : m_cells(4, QStringList(3)) {}
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 4; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_cells[index.row()][index.column()]) : QVariant();
    }
    // Q_INVOKABLE lets code that holds only a model pointer call this through Qt's meta-object
    // system. It returns an empty string when it accepts the block and the refusal text otherwise,
    // it counts refused calls too, and it clips its writes to 4 x 3.
    Q_INVOKABLE QString SetTextBlock(int top, int left, const QList<QStringList>& cells)
    {
        ++blocks;
        for (const QStringList& row : cells)
            if (row.contains(QStringLiteral("bad")))
                return QStringLiteral("Refused.");
        for (int i = 0; i < cells.size() && top + i < 4; ++i)
            for (int j = 0; j < cells[i].size() && left + j < 3; ++j)
                m_cells[top + i][left + j] = cells[i][j];
        // The whole table is reported as changed, so the view shows the new cells.
        emit dataChanged(index(0, 0), index(3, 2));
        return {};
    }
    int blocks = 0;

private:
    QList<QStringList> m_cells;
};

}  // namespace

TEST(GridClipboard, AModelThatTakesBlocksGetsThemWholeOrTellsWhyNot)
{
    BlockModel model;
    QTableView grid;
    grid.setModel(&model);
    grid.setCurrentIndex(model.index(1, 1));
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
    PasteIntoGrid(&grid);
    EXPECT_EQ(model.blocks, 1);
    // GridBlockText takes top, left, bottom, right and returns the cells joined by tabs and line
    // ends.
    EXPECT_EQ(GridBlockText(&grid, 1, 1, 2, 2), QStringLiteral("a\tb\nc\td"));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 4);

    QStringList told;
    // The single shot runs inside the message box's event loop. It records the box's text and
    // accepts the box, so PasteIntoGrid can return.
    QTimer::singleShot(0, [&told] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                told << box->text();
                box->accept();
            }
    });
    // The model refuses "x\tbad" as a whole block, so row 1 still reads "a\tb".
    QGuiApplication::clipboard()->setText(QStringLiteral("x\tbad"));
    PasteIntoGrid(&grid);
    EXPECT_EQ(told, QStringList({"Refused."}));
    EXPECT_EQ(GridBlockText(&grid, 1, 1, 1, 2), QStringLiteral("a\tb"));

    grid.clearSelection();
    grid.setCurrentIndex(model.index(2, 2));
    // The four blocks are the first paste, the refused paste, this cut and ClearGridBody.
    CutGridSelection(&grid);  // a block of one empty text
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("d"));
    EXPECT_TRUE(GridBlockText(&grid, 2, 2, 2, 2).isEmpty());
    ClearGridBody(&grid);
    // After clearing, all 12 cells are empty: three tabs per row are missing, leaving only the
    // separators.
    EXPECT_EQ(GridBlockText(&grid, 0, 0, 3, 2), QStringLiteral("\t\t\n\t\t\n\t\t\n\t\t"));
    EXPECT_EQ(model.blocks, 4);
}

namespace {

// Cells "r,c" that can be selected but not written.
class ReadOnlyTable : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString("%1,%2").arg(index.row()).arg(index.column())) : QVariant();
    }
    // These flags leave out ItemIsEditable, so every write is refused.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
};

TEST(GridClipboard, CommandsWorkOnAViewOverAModel)
{
    QStandardItemModel model(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QString("%1,%2").arg(r).arg(c)));
    QTableView view;
    view.setModel(&model);
    // The selection runs from (0,1) to (1,2), a 2 x 2 block.
    view.selectionModel()->select(QItemSelection(model.index(0, 1), model.index(1, 2)), QItemSelectionModel::Select);
    CopySelection(0, &view, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0,1\t0,2\n1,1\t1,2"));
    // The cut blanks only the four selected cells; (2,2) lies outside them.
    CutGridSelection(&view);
    EXPECT_TRUE(model.item(1, 2)->text().isEmpty());
    EXPECT_EQ(model.item(2, 2)->text(), QStringLiteral("2,2"));

    view.clearSelection();
    view.setCurrentIndex(model.index(1, 1));
    // The selection is cleared so that the paste starts from the current index alone.
    view.selectionModel()->clearSelection();
    // A 2 x 3 block at (1,1) in a 3 x 3 model is clipped to 2 x 2: "a", "b" / "d", "e", and "c"
    // and "f" are dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc\nd\te\tf\n"));
    PasteIntoGrid(&view);
    EXPECT_EQ(model.item(1, 1)->text(), QStringLiteral("a"));
    EXPECT_EQ(model.item(2, 2)->text(), QStringLiteral("e"));
    EXPECT_EQ(GridBlockText(&view, 1, 1, 2, 2), QStringLiteral("a\tb\nd\te"));
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    EXPECT_EQ(selected.size(), 4);  // the pasted block, clipped to the grid

    ReadOnlyTable readOnly;
    view.setModel(&readOnly);
    view.setCurrentIndex(readOnly.index(2, 0));
    // On a read-only model, cut still copies "2,0", and pasting it back changes nothing.
    CutGridSelection(&view);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2,0"));
    PasteIntoGrid(&view);
    EXPECT_EQ(readOnly.index(2, 0).data().toString(), QStringLiteral("2,0"));
}

}  // namespace

#include "GridClipboard_test.moc"
