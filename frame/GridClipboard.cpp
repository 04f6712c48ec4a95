#include "GridClipboard.h"

#include "gridroles.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>

#include <algorithm>
#include <optional>

namespace {

// The block a grid command acts on: the selection's bounding block, else the current cell.
// Returns false when the grid has neither. Rows and columns are those of the grid's model.
bool SelectedBlock(const QAbstractItemView* grid, int& top, int& left, int& bottom, int& right)
{
    const QItemSelectionModel* selection = grid->selectionModel();
    const QItemSelection ranges = selection ? selection->selection() : QItemSelection();
    if (!ranges.isEmpty()) {
        top = ranges.first().top();
        left = ranges.first().left();
        bottom = ranges.first().bottom();
        right = ranges.first().right();
        for (const QItemSelectionRange& range : ranges) {
            top = std::min(top, range.top());
            left = std::min(left, range.left());
            bottom = std::max(bottom, range.bottom());
            right = std::max(right, range.right());
        }
        return true;
    }
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return false;
    top = bottom = current.row();
    left = right = current.column();
    return true;
}

// Heading cells (fixed rows and columns) cannot be selected; the Edit commands leave them alone.
bool IsDataCell(const QAbstractItemModel* model, int row, int column)
{
    return model->flags(model->index(row, column)).testFlag(Qt::ItemIsSelectable);
}

// A model that takes a block of texts whole or refuses it offers this method; it returns the
// reason of a refusal, or an empty text when it took the block.
constexpr const char* kTextBlockMethod = "SetTextBlock(int,int,QList<QStringList>)";

bool TakesTextBlocks(const QAbstractItemModel* model)
{
    return model->metaObject()->indexOfMethod(kTextBlockMethod) >= 0;
}

// Writes `cells` (rows of texts) from (top, left) on, as far as the model reaches. A block
// model is given the whole block; any other model is written cell by cell, headings skipped.
// False, after telling the user why, when the model refused the block.
bool WriteTextBlock(QAbstractItemView* grid, int top, int left, const QList<QStringList>& cells)
{
    QAbstractItemModel* model = grid->model();
    if (TakesTextBlocks(model)) {
        QString refusal;
        QMetaObject::invokeMethod(model, "SetTextBlock", Q_RETURN_ARG(QString, refusal), Q_ARG(int, top),
                                  Q_ARG(int, left), Q_ARG(QList<QStringList>, cells));
        if (refusal.isEmpty())
            return true;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("PERM-SIM"), refusal, QMessageBox::Ok, grid->window());
        box.setObjectName(QStringLiteral("msgGridRefused"));
        box.exec();
        return false;
    }
    for (int i = 0; i < cells.size() && top + i < model->rowCount(); ++i) {
        for (int j = 0; j < cells.at(i).size() && left + j < model->columnCount(); ++j) {
            if (IsDataCell(model, top + i, left + j))
                model->setData(model->index(top + i, left + j), cells.at(i).at(j), Qt::EditRole);
        }
    }
    return true;
}

// A block of empty texts, rows by columns.
QList<QStringList> EmptyBlock(int rows, int columns)
{
    QStringList row;
    for (int j = 0; j < columns; ++j)
        row.append(QString());
    return QList<QStringList>(rows, row);
}
}  // namespace

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

QString GridBlockText(const QAbstractItemView* grid, int top, int left, int bottom, int right)
{
    const QAbstractItemModel* model = grid->model();
    // Headings that name the lines of a table go with a copy of the whole table, which then reads
    // as the screen shows it; a block the user chose is its cells alone, so that it pastes where
    // cells are taken (a data sheet refuses a layer label as no number).
    const bool wholeTable = top == 0 && left == 0 && bottom == model->rowCount() - 1
                            && right == model->columnCount() - 1;
    const auto heading = [model, wholeTable](int section, Qt::Orientation orientation) {
        return wholeTable ? model->headerData(section, orientation, kCopiedHeadingRole) : QVariant();
    };
    const bool rowHeadings = heading(top, Qt::Vertical).isValid();
    QStringList rows;
    if (heading(left, Qt::Horizontal).isValid()) {
        QStringList cells;
        if (rowHeadings)
            cells << QString();
        for (int column = left; column <= right; ++column)
            cells << heading(column, Qt::Horizontal).toString();
        rows << cells.join(u'\t');
    }
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        if (rowHeadings)
            cells << heading(row, Qt::Vertical).toString();
        for (int column = left; column <= right; ++column)
            cells << model->index(row, column).data(Qt::DisplayRole).toString();
        rows << cells.join(u'\t');
    }
    return rows.join(u'\n');
}

void CutGridSelection(QAbstractItemView* grid)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    int top, left, bottom, right;
    if (!grid || !grid->model() || !SelectedBlock(grid, top, left, bottom, right))
        return;
    clipboard->setText(GridBlockText(grid, top, left, bottom, right));
    WriteTextBlock(grid, top, left, EmptyBlock(bottom - top + 1, right - left + 1));
}

void CopySelection(qint16 copySource, QAbstractItemView* grid, QWidget* picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    int top, left, bottom, right;
    if (copySource == 0 && grid && grid->model() && SelectedBlock(grid, top, left, bottom, right))
        clipboard->setText(GridBlockText(grid, top, left, bottom, right));
    else if (copySource == 1 && picture)
        clipboard->setPixmap(picture->grab());
}

namespace {

// Characters kept of the one cell past the limits: it is there to be refused, never pasted.
constexpr qsizetype kBeyondCellCharacters = 64;

// The first cell of `cells` (tab-separated, on one line or several) that holds more than
// blanks, cut short; empty when there is none.
std::optional<QString> FirstFilledCell(QStringView cells)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QChar c = cells[i];
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            start = i + 1;
        } else if (!c.isSpace()) {
            qsizetype end = i;
            while (end < cells.size() && cells[end] != u'\t' && cells[end] != u'\r' && cells[end] != u'\n')
                ++end;
            return cells.mid(start, std::min(end - start, kBeyondCellCharacters)).toString();
        }
    }
    return std::nullopt;
}

}  // namespace

PasteBlock SplitPasteText(const QString& text, int maxRows, int maxColumns)
{
    PasteBlock block;
    bool beyondKept = false;
    const QStringView all(text);
    qsizetype at = 0;
    while (at < all.size()) {
        if (block.Cells.size() >= maxRows) {
            // Rows past the limit are only looked through for a cell that is not blank.
            if (!beyondKept) {
                if (const std::optional<QString> cell = FirstFilledCell(all.mid(at)))
                    block.Cells.append(QStringList{*cell});
            }
            break;
        }
        qsizetype lineEnd = at;
        while (lineEnd < all.size() && all[lineEnd] != u'\r' && all[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView line = all.mid(at, lineEnd - at);
        at = lineEnd + (lineEnd + 1 < all.size() && all[lineEnd] == u'\r' && all[lineEnd + 1] == u'\n' ? 2 : 1);

        QStringList cells;
        qsizetype start = 0;
        while (true) {
            if (cells.size() >= maxColumns) {
                // Cells past the last column: the first that is not blank is kept, once.
                if (!beyondKept) {
                    if (const std::optional<QString> cell = FirstFilledCell(line.mid(start))) {
                        cells.append(*cell);
                        beyondKept = true;
                    }
                }
                break;
            }
            const qsizetype tab = line.indexOf(u'\t', start);
            cells.append(line.mid(start, tab < 0 ? line.size() - start : tab - start).toString());
            if (tab < 0)
                break;
            start = tab + 1;
        }
        block.Columns = std::max(block.Columns, static_cast<int>(cells.size()));
        block.Cells.append(cells);
    }
    block.Rows = static_cast<int>(block.Cells.size());
    return block;
}

void PasteIntoGrid(QAbstractItemView* grid)
{
    if (!grid || !grid->model())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    int top, left, bottom, right;
    if (!SelectedBlock(grid, top, left, bottom, right))
        return;
    const QAbstractItemModel* model = grid->model();
    // Nothing past the grid is split: a paste of any size costs no more than the grid holds.
    const PasteBlock block = SplitPasteText(text, model->rowCount() - top, model->columnCount() - left);
    if (!WriteTextBlock(grid, top, left, block.Cells))
        return;
    const int lastRow = std::min(top + block.Rows - 1, model->rowCount() - 1);
    const int lastColumn = std::min(left + block.Columns - 1, model->columnCount() - 1);
    grid->selectionModel()->setCurrentIndex(model->index(top, left), QItemSelectionModel::NoUpdate);
    grid->selectionModel()->select(QItemSelection(model->index(top, left), model->index(lastRow, lastColumn)),
                                   QItemSelectionModel::ClearAndSelect);
}

void ClearGridBody(QAbstractItemView* grid)
{
    if (!grid || !grid->model())
        return;
    const QAbstractItemModel* model = grid->model();
    WriteTextBlock(grid, 0, 0, EmptyBlock(model->rowCount(), model->columnCount()));
}
