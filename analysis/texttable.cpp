/*
 * Serves a fixed table of ready-made texts to views. SetTable replaces the headers and the rows
 * together inside a model reset, and every other method reads them back. The column count comes
 * from the header line alone, so longer rows are never shown past it.
 */
#include "texttable.h"

TextTableModel::TextTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int TextTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QString TextTableModel::Text(int row, int column) const
{
    // A row out of range gives an empty text, and so does a column past the end of a short row,
    // through value(): with a three-column header, a row of two texts shows column 2 empty.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(column) : QString();
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headings go to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but carry no editable flag, so views can pick and copy texts but never
    // change them.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TextTableModel::SetTable(const QStringList& headers, const QList<QStringList>& rows)
{
    // The reset brackets both assignments so that views drop every index and size they held before
    // the new shape is read.
    beginResetModel();
    m_headers = headers;
    m_rows = rows;
    endResetModel();
}
