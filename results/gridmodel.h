// The table model behind a result grid, in the grid's own cell addresses: row 0 and column 0
// may be heading cells (at most one heading row and one heading column), which the grid shows
// as its headers; the model's own rows and columns are the cells below and right of them.
// Cells are texts made when they are asked for, so a grid of many rows costs nothing to fill.
#pragma once

#include "modelstate.h"

#include <QAbstractTableModel>
#include <QString>

/// @brief A grid of texts addressed by grid row and column, heading cells included.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int GridRows() const { return m_rows; }
    int GridCols() const { return m_cols; }
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    // Text of grid cell (row, col); empty outside the grid.
    QString TextMatrix(int row, int col) const;

    // Copies every cell's text into `table` re-dimensioned to (GridRows() + 1) x
    // (GridCols() + 1), indexed (row, column); the extra last row and column stay empty.
    void WriteRowTable(Array2D<QString>& table) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // The text of a cell inside the grid.
    virtual QString CellText(int row, int col) const = 0;
    // Alignment of a cell; right-aligned and centred vertically unless a grid says otherwise.
    virtual Qt::Alignment CellAlignment(int row, int col) const;
    // A body cell drawn in the heading colour.
    virtual bool IsHeadingColoured(int /*row*/, int /*col*/) const { return false; }
    // True when the heading cells name the lines of the body, so a copy of the whole table must
    // carry them (kCopiedHeadingRole).
    virtual bool HeadingsTravelWithCopies() const { return false; }

    // The grid's shape; call between beginResetModel and endResetModel.
    void SetShape(int rows, int cols, int fixedRows, int fixedCols);

private:
    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
};
