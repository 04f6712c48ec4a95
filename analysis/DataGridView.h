// The behaviour of the data grids of the main window's data pages: the replicate and
// mean-and-error grids that are typed into, and the read-only Calculated Data grid.
#pragma once

#include <QStringList>

class GridView;
class QAbstractItemModel;
class QTableView;

enum class GridEditing { Typed, ReadOnly };

/// The caption above the point numbers of a grid.
inline const QString kPointHeading = QStringLiteral("Point");

/// Puts `model` under `view`, with the model's header texts as the heading row and, for a
/// typed grid, the point numbers as the heading column, and gives it the data grids'
/// behaviour: the Edit menu's target
/// and state follow the focus, a mouse click makes the grid the copy source, a right click
/// opens the Edit menu. A typed grid (over an ObservedTableModel) also paints its current
/// cell yellow while it has the focus and takes numbers by the key protocol: the first key
/// in a cell (and the first after the grid gets the focus back) replaces its text, later keys
/// append, either decimal mark as the user's separator; Enter moves down, Backspace removes
/// the last character and Delete empties the cell; a text that is not an allowed number is
/// refused with a message naming the cell when the cell is left, and the cell keeps its
/// previous value.
void InstallDataGrid(GridView* view, QAbstractItemModel* model, GridEditing editing);

/// Sizes every column of `view` to its header text, and value columns at least to the width
/// of a number in "0.00000E+00".
void SizeColumnsToHeaders(QTableView* view);
