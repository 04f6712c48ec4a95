/*
 * Holds the observed-data grids. ObservedTableModel is a fixed-size Qt table of doubles kept in
 * internal units, with kEmptyReplicate marking an empty cell; CellText and ParseCell convert them
 * with the factors and patterns given by SetUnits. Typing goes through SetEditText, which keeps
 * one cell's typed text and original value until FinishEdit or CancelEdit. SetTextBlock pastes a
 * block all or nothing. Changes emit cellsEdited, and DataSheet connects the replicate grid's
 * signal to RecomputeRows, so the mean grid's x, mean and error follow the replicates.
 */
#include "observedtable.h"

#include "meanerror.h"
#include "numberformat.h"
#include "replicatecell.h"

#include <cmath>

// One slot per cell, row-major with a stride of valueColumns + 1, all starting empty.
ObservedTableModel::ObservedTableModel(int valueColumns, QObject* parent)
    : QAbstractTableModel(parent), m_valueColumns(valueColumns),
      m_values(std::size_t(kPoints) * std::size_t(valueColumns + 1), kEmptyReplicate)
{
}

// A flat table: any valid parent has no children.
int ObservedTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPoints; }

int ObservedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstValueColumn + m_valueColumns;
}

std::size_t ObservedTableModel::Slot(int row, int column) const
{
    return std::size_t(row) * std::size_t(m_valueColumns + 1) + std::size_t(column);
}

// Display and edit both return CellText, so a cell being typed shows its raw text.
QVariant ObservedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ObservedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are headed by their 1-based point number; a missing horizontal header gives an empty
    // text.
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? QVariant(m_headers.value(section))
                                             : QVariant(QString::number(section + 1));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((orientation == Qt::Horizontal ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ObservedTableModel::flags(const QModelIndex& index) const
{
    // Cells are typed by the key protocol of the data grids, never by an item editor.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Captions, factors and separator change every shown text, so every header and cell is reported
// changed.
void ObservedTableModel::SetUnits(const DataGridUnits& units, const QStringList& headers, QChar separator)
{
    m_units = units;
    m_headers = headers;
    m_separator = separator;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

double ObservedTableModel::DisplayFactor(int column) const
{
    return column == kXColumn ? m_units.XFactor : m_units.YFactor;
}

std::optional<double> ObservedTableModel::Value(int row, int column) const
{
    // Outside the grid and on empty cells this returns nullopt.
    if (row < 0 || row >= kPoints || column < 0 || column >= columnCount())
        return std::nullopt;
    const double value = m_values[Slot(row, column)];
    if (IsEmptyReplicate(value))
        return std::nullopt;
    return value;
}

void ObservedTableModel::SetValue(int row, int column, std::optional<double> value)
{
    if (row < 0 || row >= kPoints || column < 0 || column >= columnCount())
        return;
    // TellChanged also emits cellsEdited, so a SetValue on the replicate grid recomputes that
    // row's means.
    m_values[Slot(row, column)] = value.value_or(kEmptyReplicate);
    TellChanged(row, column, row, column);
}

void ObservedTableModel::SetTable(const std::function<std::optional<double>(int row, int column)>& cell)
{
    // The reset drops any pending edit without writing it, and emits no cellsEdited, so the
    // sheet's means are not recomputed from it.
    beginResetModel();
    m_editRow = m_editColumn = -1;
    m_editText.clear();
    for (int row = 0; row < kPoints; ++row)
        for (int column = 0; column < columnCount(); ++column)
            m_values[Slot(row, column)] = cell(row, column).value_or(kEmptyReplicate);
    endResetModel();
}

QString ObservedTableModel::CellText(int row, int column) const
{
    if (row == m_editRow && column == m_editColumn)
        return m_editText;
    const std::optional<double> value = Value(row, column);
    if (!value)
        return {};
    // The x column uses the unit's pattern; value columns always use the exponent pattern.
    const QStringView pattern = column == kXColumn ? QStringView(m_units.XFormat) : kFmtExponent;
    return FormatLocaleDouble(*value * DisplayFactor(column), pattern, m_separator);
}

bool ObservedTableModel::RowHasValues(int row, int firstColumn) const
{
    // A negative firstColumn counts from column 0.
    for (int column = std::max(firstColumn, 0); column < columnCount(); ++column)
        if (!IsEmptyReplicate(m_values[Slot(row, column)]))
            return true;
    return false;
}

std::optional<double> ObservedTableModel::ParseCell(int row, int column, const QString& text, QString& refusal) const
{
    const QString cell = QStringLiteral("Point %1, \"%2\": ").arg(row + 1).arg(m_headers.value(column));
    const std::optional<double> typed = ParseLocaleDouble(text, m_separator);
    if (!typed) {
        refusal = cell + QuotedExcerpt(text) + QStringLiteral(" is not a number.") + DecimalSignNote(text, m_separator);
        return std::nullopt;
    }
    if (*typed < 0) {
        refusal = cell + QStringLiteral("a value below 0 is not allowed.");
        return std::nullopt;
    }
    // Dividing by the display factor gives the internal value: with a factor of 1000, typed 5 is
    // stored as 0.005. The range checks run on the internal value, and `limit` shows the bound
    // back in display units.
    const double value = *typed / DisplayFactor(column);
    const auto limit = [&](double internal) {
        return FormatLocaleDouble(internal * DisplayFactor(column), kFmtExponent, m_separator);
    };
    // Written negated so that a NaN is refused as well.
    if (!(value <= kLargestValue)) {
        refusal = cell + QuotedExcerpt(text.trimmed()) + QStringLiteral(" is too large; the largest value is ")
                  + limit(kLargestValue) + QStringLiteral(".");
        return std::nullopt;
    }
    // Zero is allowed; only positive values below the smallest are refused.
    if (value > 0 && value < kSmallestValue) {
        refusal = cell + QuotedExcerpt(text.trimmed()) + QStringLiteral(" is too small; the smallest value above 0 is ")
                  + limit(kSmallestValue) + QStringLiteral(".");
        return std::nullopt;
    }
    return value;
}

void ObservedTableModel::SetEditText(int row, int column, const QString& text)
{
    if (row < 0 || row >= kPoints || column < 0 || column >= columnCount())
        return;
    // The original value is captured only when a new cell starts, so every keystroke in the same
    // cell keeps the value from before the first one.
    if (row != m_editRow || column != m_editColumn) {
        m_editRow = row;
        m_editColumn = column;
        m_editOriginal = m_values[Slot(row, column)];
    }
    m_editText = text;
    QString refusal;
    // The stored value follows each keystroke when the text is blank or parses. An unparsable text
    // keeps the last good value, and its refusal is dropped here; FinishEdit or EditRefusal report
    // it.
    if (text.trimmed().isEmpty())
        m_values[Slot(row, column)] = kEmptyReplicate;
    else if (const std::optional<double> value = ParseCell(row, column, text, refusal))
        m_values[Slot(row, column)] = *value;
    // Emitted on every keystroke, so the means follow the typing.
    TellChanged(row, column, row, column);
}

QString ObservedTableModel::FinishEdit()
{
    if (m_editRow < 0)
        return {};
    const int row = m_editRow;
    const int column = m_editColumn;
    QString refusal;
    if (m_editText.trimmed().isEmpty()) {
        m_values[Slot(row, column)] = kEmptyReplicate;
    } else if (const std::optional<double> value = ParseCell(row, column, m_editText, refusal)) {
        m_values[Slot(row, column)] = *value;
    } else {
        // A refused final text restores the value from before the edit, and the refusal is
        // returned.
        m_values[Slot(row, column)] = m_editOriginal;
    }
    m_editRow = m_editColumn = -1;
    m_editText.clear();
    TellChanged(row, column, row, column);
    return refusal;
}

QString ObservedTableModel::EditRefusal() const
{
    QString refusal;
    if (m_editRow >= 0 && !m_editText.trimmed().isEmpty())
        ParseCell(m_editRow, m_editColumn, m_editText, refusal);
    return refusal;
}

void ObservedTableModel::CancelEdit()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    const int column = m_editColumn;
    m_values[Slot(row, column)] = m_editOriginal;
    m_editRow = m_editColumn = -1;
    m_editText.clear();
    TellChanged(row, column, row, column);
}

QString ObservedTableModel::SetTextBlock(int top, int left, const QList<QStringList>& cells)
{
    // A pending edit is finished first. If it is refused, the paste is abandoned, with the cell
    // already restored by FinishEdit.
    if (m_editRow >= 0) {
        const QString refusal = FinishEdit();
        if (!refusal.isEmpty())
            return refusal;
    }
    // Check the whole block before anything changes.
    std::vector<std::pair<std::size_t, double>> writes;
    int bottom = top;
    int right = left;
    for (int i = 0; i < cells.size(); ++i) {
        for (int j = 0; j < cells.at(i).size(); ++j) {
            const int row = top + i;
            const int column = left + j;
            const QString& text = cells.at(i).at(j);
            // Cells past the grid are allowed only when blank, so the trailing empty cells of a
            // copied block do not stop a paste.
            if (row >= kPoints || column >= columnCount()) {
                if (text.trimmed().isEmpty())
                    continue;
                return QStringLiteral("The pasted data reach beyond the grid, which holds %1 points and %2 "
                                      "columns of values; nothing was pasted.")
                    .arg(kPoints)
                    .arg(columnCount());
            }
            // Cells left of or above the grid are skipped silently.
            if (row < 0 || column < 0)
                continue;
            // A blank pasted cell clears its target.
            double value = kEmptyReplicate;
            if (!text.trimmed().isEmpty()) {
                QString refusal;
                const std::optional<double> parsed = ParseCell(row, column, text, refusal);
                if (!parsed)
                    return refusal + QStringLiteral(" Nothing was pasted.");
                value = *parsed;
            }
            writes.emplace_back(Slot(row, column), value);
            bottom = std::max(bottom, row);
            right = std::max(right, column);
        }
    }
    // Nothing to write means no signal.
    if (writes.empty())
        return {};
    for (const auto& [slot, value] : writes)
        m_values[slot] = value;
    // One signal for the whole block, so the sheet recomputes each row once.
    TellChanged(top, std::max(left, 0), bottom, right);
    return {};
}

void ObservedTableModel::TellChanged(int top, int left, int bottom, int right)
{
    emit dataChanged(index(top, left), index(bottom, right));
    emit cellsEdited(top, left, bottom, right);
}

DataSheet::DataSheet(QObject* parent)
    : QObject(parent), m_replicates(new ObservedTableModel(ObservedTableModel::kReplicates, this)),
      m_means(new ObservedTableModel(2, this))
{
    // Only the replicate grid is connected, so values typed into the mean grid do not feed back.
    connect(m_replicates, &ObservedTableModel::cellsEdited, this, &DataSheet::RecomputeRows);
}

void DataSheet::SetUnits(const DataGridUnits& units, QChar separator, qint16 errorType)
{
    m_units = units;
    m_separator = separator;
    m_errorType = errorType;
    m_replicates->SetUnits(units, ReplicateGridHeaders(units, ObservedTableModel::kReplicates), separator);
    m_means->SetUnits(units, MeanErrorGridHeaders(units, errorType), separator);
}

// Only rows with replicate values are recomputed, so means and errors typed straight into the mean
// grid keep their values when the type changes.
void DataSheet::SetErrorType(qint16 errorType)
{
    if (errorType == m_errorType)
        return;
    m_errorType = errorType;
    m_means->SetUnits(m_units, MeanErrorGridHeaders(m_units, errorType), m_separator);
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        if (m_replicates->RowHasValues(row, ObservedTableModel::kFirstValueColumn))
            UpdateMeanRow(row);
    }
}

// With no filled replicate, ComputeMeanError gives nothing and both cells are cleared. Replicates
// 2 and 4 give mean 3 and error 0, because fewer than 3 values carry no error.
void DataSheet::UpdateMeanRow(int row)
{
    std::vector<double> values;
    for (int column = ObservedTableModel::kFirstValueColumn; column < m_replicates->columnCount(); ++column)
        if (const std::optional<double> value = m_replicates->Value(row, column))
            values.push_back(*value);
    const std::optional<MeanError> result = ComputeMeanError(values, m_errorType);
    const int mean = ObservedTableModel::kFirstValueColumn;
    m_means->SetValue(row, mean, result ? std::optional(result->Mean) : std::nullopt);
    m_means->SetValue(row, mean + 1, result ? std::optional(result->Error) : std::nullopt);
}

void DataSheet::RecomputeRows(int top, int left, int bottom, int right)
{
    for (int row = top; row <= bottom; ++row) {
        // The x is copied when the edit touched the x column, and the means are recomputed when it
        // reached any value column.
        if (left <= ObservedTableModel::kXColumn)
            m_means->SetValue(row, ObservedTableModel::kXColumn,
                              m_replicates->Value(row, ObservedTableModel::kXColumn));
        if (right >= ObservedTableModel::kFirstValueColumn)
            UpdateMeanRow(row);
    }
}

// Every x is copied, empty ones included. Means are recomputed only where replicates exist, so
// other rows keep whatever the mean grid holds.
void DataSheet::ComputeAll()
{
    for (int row = 0; row < ObservedTableModel::kPoints; ++row) {
        m_means->SetValue(row, ObservedTableModel::kXColumn, m_replicates->Value(row, ObservedTableModel::kXColumn));
        if (m_replicates->RowHasValues(row, ObservedTableModel::kFirstValueColumn))
            UpdateMeanRow(row);
    }
}
