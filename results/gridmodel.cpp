/*
 * Maps a grid addressed in its own rows and columns onto Qt's table model. At most one fixed row
 * and one fixed column become the view's headers, and the model's indices are shifted past them to
 * reach grid cells. Subclasses supply CellText and call SetShape inside a model reset. Data and
 * header requests both go through TextMatrix, which checks the bounds before any subclass is asked
 * for a cell.
 */
#include "gridmodel.h"

#include "gridroles.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

QString GridModel::TextMatrix(int row, int col) const
{
    // A cell outside the grid is empty, and CellText is never called for it.
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return QString();
    return CellText(row, col);
}

void GridModel::WriteRowTable(Array2D<QString>& table) const
{
    // The table is one row and one column larger than the grid; the loops fill only the grid's
    // cells.
    table.Resize(std::size_t(m_rows) + 1, std::size_t(m_cols) + 1);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            table(r, c) = CellText(r, c);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // With 34 grid rows and 1 fixed row, the view sees 33; max keeps the count from going
    // negative.
    return parent.isValid() ? 0 : std::max(0, m_rows - m_fixedRows);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - m_fixedCols);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The view's row 0 is grid row 1 when there is a fixed row.
    const int row = index.row() + m_fixedRows;
    const int col = index.column() + m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return TextMatrix(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(row, col));
    case Qt::BackgroundRole:
        if (IsHeadingColoured(row, col))
            return QGuiApplication::palette().brush(QPalette::Button);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // An orientation without a fixed line has no header text.
    if ((horizontal && m_fixedRows == 0) || (!horizontal && m_fixedCols == 0))
        return QVariant();
    // A column header reads row 0 of that column; a row header reads column 0 of that row.
    const int row = horizontal ? 0 : section + m_fixedRows;
    const int col = horizontal ? section + m_fixedCols : 0;
    switch (role) {
    case Qt::DisplayRole:
        return TextMatrix(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(row, col));
    case kCopiedHeadingRole:
        // The heading text is offered to copies only when the subclass asks for it.
        return HeadingsTravelWithCopies() ? QVariant(TextMatrix(row, col)) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Result cells can be selected and copied, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

Qt::Alignment GridModel::CellAlignment(int /*row*/, int /*col*/) const { return Qt::AlignRight | Qt::AlignVCenter; }

void GridModel::SetShape(int rows, int cols, int fixedRows, int fixedCols)
{
    m_rows = std::max(0, rows);
    m_cols = std::max(0, cols);
    // Clamped to 0 or 1 because headerData reads only row 0 and column 0.
    m_fixedRows = std::clamp(fixedRows, 0, 1);
    m_fixedCols = std::clamp(fixedCols, 0, 1);
}
