// The Edit commands of the grids: Cut, Copy, Paste and Clear All over any item view, and the
// splitting of a pasted text into rows and cells.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

class QAbstractItemView;
class QWidget;

// True when the clipboard holds plain text that is not empty.
bool ClipboardHasText();

// The Edit commands work on any item view. A cell is a heading when it cannot be selected;
// the commands never change headings. A model that must take a block of cells whole (or
// refuse it, say because a text is not a number) offers the invokable method
//     QString SetTextBlock(int top, int left, const QList<QStringList>& cells)
// returning the reason of a refusal, or an empty text when it took the block; the commands
// then hand it whole blocks (Cut and Clear All as blocks of empty texts) and show a refusal
// in a "PERM-SIM" message box. Other models are written cell by cell (a read-only model
// keeps its cells). Rows and columns are those of the view's model.

// The cells from row `top`, column `left` to row `bottom`, column `right` as text: cells
// separated by tabs, rows by line feeds, no line end after the last row. When the block is the
// whole table, headers the model gives under kCopiedHeadingRole (gridroles.h) lead: one before
// the cells of each row, and a row of them above the cells; any other block is its cells alone.
QString GridBlockText(const QAbstractItemView* grid, int top, int left, int bottom, int right);

// The Edit commands act on the selected block, or on the current cell when nothing is
// selected.

// Edit > Cut: the selected block goes to the clipboard and its cells are emptied.
void CutGridSelection(QAbstractItemView* grid);

// Edit > Copy: `copySource` 0 puts the selected block of `grid` on the clipboard as text,
// 1 puts the picture of `picture`; any other value leaves the clipboard empty.
void CopySelection(qint16 copySource, QAbstractItemView* grid, QWidget* picture);

// The rows and cells of a pasted text. Rows end with CR LF, LF or CR; one line end at the
// very end adds no row. Only the cells within the first `maxRows` rows and `maxColumns`
// columns are split; of the text past them only the first cell that is not blank is kept (cut
// short), one place past the limits (after the last column of its row, or in a row after the
// last), so that a grid can refuse a text that does not fit without the whole of it ever being
// split. At most maxRows x maxColumns + 1 cells result.
struct PasteBlock {
    int Rows = 0;
    int Columns = 0;           // cells of the longest row
    QList<QStringList> Cells;  // Rows rows of 1..Columns cells each
};
PasteBlock SplitPasteText(const QString& text, int maxRows = std::numeric_limits<int>::max(),
                          int maxColumns = std::numeric_limits<int>::max());

// Edit > Paste: the clipboard text fills `grid` from the top-left cell of the selection (or
// the current cell) on, as far as the grid reaches; cells the text does not reach keep their
// contents; the pasted block is left selected. An empty clipboard pastes nothing.
void PasteIntoGrid(QAbstractItemView* grid);

// Edit > Clear All: empties every cell of the grid but its headings.
void ClearGridBody(QAbstractItemView* grid);
