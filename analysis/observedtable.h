// The observed-data grids of the data pages as item models: the replicate grid and the
// mean-and-error grid of a data set, and the pair of them that keeps the means in step.
#pragma once

#include "datagridunits.h"

#include <QAbstractTableModel>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// @brief One observed-data grid: 256 points, each a row of x (column 0) and value columns
/// (1 on); the point numbers are the row headings. A cell is a number or empty. Values are
/// held in internal units and turned into display units and text only when drawn, so a unit
/// change or a redraw never alters them.
class ObservedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPoints = 256;
    static constexpr int kReplicates = 256;
    static constexpr int kXColumn = 0;
    static constexpr int kFirstValueColumn = 1;
    /// The values other than 0 a cell takes, in internal units. Within them a mean plus its
    /// error, a graph's axis and its pixel scale stay finite normal numbers in every display
    /// unit (factors 1e-3 to 1e6), so what the grids take can be shown, drawn and saved.
    static constexpr double kLargestValue = 1e301;
    static constexpr double kSmallestValue = 1e-301;

    /// A replicate grid has 256 value columns; a mean-and-error grid has two (mean, error).
    ObservedTableModel(int valueColumns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Units, header texts (one per column) and the decimal separator of the screen texts.
    void SetUnits(const DataGridUnits& units, const QStringList& headers, QChar separator);
    const DataGridUnits& Units() const { return m_units; }
    QString Header(int column) const { return m_headers.value(column); }

    /// The value of a cell in internal units; empty for an empty cell.
    std::optional<double> Value(int row, int column) const;
    /// Sets one cell (internal units; empty empties it) and tells the views.
    void SetValue(int row, int column, std::optional<double> value);
    /// Replaces every cell at once: `cell`(row, column) gives the internal value, or empty.
    void SetTable(const std::function<std::optional<double>(int row, int column)>& cell);
    /// The text a cell shows: the number in display units (x in the x pattern, values in
    /// "0.00000E+00"), or the text being typed into it.
    QString CellText(int row, int column) const;
    /// True when any cell of the row from `firstColumn` on holds a value.
    bool RowHasValues(int row, int firstColumn = kXColumn) const;

    /// Typing: the text shown in the cell being typed into. A text that reads as an allowed
    /// number becomes the cell's value at once; an empty text empties the cell.
    void SetEditText(int row, int column, const QString& text);
    /// Ends typing: an empty text leaves the cell empty, a number becomes its value, and a
    /// refused text gives back the value the cell had before typing began, the return then
    /// naming the cell and the reason (empty otherwise).
    QString FinishEdit();
    /// Ends typing by giving the cell back the value it had before typing began.
    void CancelEdit();
    bool IsEditing() const { return m_editRow >= 0; }
    /// What FinishEdit would refuse now, naming the cell and the reason; empty when nothing is
    /// being typed or the text can stand (it is then the cell's value already). Typing goes on.
    QString EditRefusal() const;

    /// Writes texts from (top, left) on: the block is checked whole and either taken or
    /// refused, with the reason (the cell and why) returned; an empty return means taken.
    /// An empty text empties a cell. Texts that would land outside the grid refuse the
    /// block, so nothing pasted is silently dropped.
    Q_INVOKABLE QString SetTextBlock(int top, int left, const QList<QStringList>& cells);

signals:
    /// Cells of the block changed by typing, a block or SetValue (not by SetTable).
    void cellsEdited(int top, int left, int bottom, int right);

private:
    std::size_t Slot(int row, int column) const;
    // The internal value of a typed text, or the reason it is refused.
    std::optional<double> ParseCell(int row, int column, const QString& text, QString& refusal) const;
    double DisplayFactor(int column) const;
    void TellChanged(int top, int left, int bottom, int right);

    int m_valueColumns;
    std::vector<double> m_values;  // kEmptyReplicate marks an empty cell
    DataGridUnits m_units;
    QStringList m_headers;
    QChar m_separator = u'.';
    int m_editRow = -1;
    int m_editColumn = -1;
    QString m_editText;
    double m_editOriginal = 0;
};

/// @brief The replicate grid and the mean-and-error grid of one data set. Editing the
/// replicates of a row recomputes that row's mean and error at once; a row whose
/// replicates are all emptied loses its mean and error. The errors are of one type, the one
/// the mean grid's header names: every computation gives that type, and a change of type
/// recomputes every row that has replicates, so the grid never shows errors of two types.
class DataSheet : public QObject {
    Q_OBJECT
public:
    explicit DataSheet(QObject* parent = nullptr);

    ObservedTableModel& Replicates() { return *m_replicates; }
    ObservedTableModel& Means() { return *m_means; }
    const ObservedTableModel& Replicates() const { return *m_replicates; }
    const ObservedTableModel& Means() const { return *m_means; }

    /// Units of both grids and their headers, and the type of the errors shown (0 S.D.,
    /// 1 S.E.); the errors already in the grid are taken to be of that type.
    void SetUnits(const DataGridUnits& units, QChar separator, qint16 errorType);
    /// The type of the errors the mean grid shows and computes.
    qint16 ErrorType() const { return m_errorType; }
    /// Turns the errors to `errorType`: the header names it and every row with replicates
    /// gets its error recomputed. Nothing happens when the type is already shown.
    void SetErrorType(qint16 errorType);
    /// The "Mean and Error" command: every row's x is copied from the replicate grid, and
    /// every row with replicates gets its mean and error; other rows keep theirs.
    void ComputeAll();

private:
    void RecomputeRows(int top, int left, int bottom, int right);
    void UpdateMeanRow(int row);

    ObservedTableModel* m_replicates;
    ObservedTableModel* m_means;
    DataGridUnits m_units;
    QChar m_separator = u'.';
    qint16 m_errorType = 0;
};
