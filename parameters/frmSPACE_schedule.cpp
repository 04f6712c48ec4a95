// The application schedule on page 0: the dose count, the time unit and the key-by-key
// editing of the grid msg0P.
#include "frmSPACE_pages.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "pagecontrols.h"
#include "pagestore.h"
#include "schedulegrid.h"

#include "captions.h"
#include "modelstate.h"
#include "numberformat.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

#include <optional>
#include <utility>

namespace {

// Doses the stepper offers.
constexpr int kMostDoses = 99;

FlexGrid* ScheduleGrid() { return MainControl<FlexGrid>(QStringLiteral("msg0P")); }

// Cells the grid handlers act on: the times and sizes of the doses, except the applying time
// of the first dose, which is always 0.
bool IsScheduleCell(int row, int column)
{
    return row >= 1 && column >= kScheduleApplyColumn && !(row == 1 && column == kScheduleApplyColumn);
}

void PaintCell(QTableWidget* grid, int row, int column, const QColor& colour)
{
    if (QTableWidgetItem* cell = grid->item(row, column); cell != nullptr && IsScheduleCell(row, column))
        cell->setBackground(colour);
}

void UpdateDuration(FlexGrid* grid, int row)
{
    grid->SetTextMatrix(row, kScheduleDurationColumn,
                        ScheduleDurationText(CellEntryOf(grid->item(row, kScheduleApplyColumn)),
                                             CellEntryOf(grid->item(row, kScheduleRemoveColumn)), DecimalSeparator()));
}

QString ScheduleHeader(int timeUnit) { return BuildScheduleHeader(TimeUnitName[qBound(0, timeUnit, 1)]); }

// The focus and key handlers of the grid.
class ScheduleGridHandlers : public QObject {
public:
    explicit ScheduleGridHandlers(FlexGrid* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        MainForm* form = PagesForm();
        if (watched != m_grid || form == nullptr)
            return false;
        const int row = m_grid->currentRow();
        const int column = m_grid->currentColumn();
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Entering the grid starts the cell afresh. A warning that took the focus for a
            // moment leaves the edit to be undone, and only the count starts anew; the warning
            // of a key refused in the cell changed nothing, and the keys go on. A menu or a
            // command hands the cell back as it was: the keys go on where they stopped.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool lent = std::exchange(m_lent, false);
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                || reason == Qt::ShortcutFocusReason)
                StartCellAfresh(m_grid, form->CellKeyCount);
            else if (!IsMenuFocusReason(reason) && !lent)
                form->CellKeyCount = 0;
            PaintCell(m_grid, row, column, kEditedCellColour);
            return false;
        }
        case QEvent::FocusOut:
            m_lent = FocusLent(m_grid);
            PaintCell(m_grid, row, column, kLeftCellColour);
            return false;
        case QEvent::KeyPress: {
            const GridKey key = KeyIntoCurrentCell(m_grid, static_cast<QKeyEvent*>(event), form->CellKeyCount,
                                                   IsScheduleCell(row, column));
            if (key == GridKey::Typed && (column == kScheduleApplyColumn || column == kScheduleRemoveColumn))
                UpdateDuration(m_grid, row);
            return key != GridKey::Pass;
        }
        default:
            return false;
        }
    }

private:
    FlexGrid* m_grid;
    bool m_lent = false;  // the grid lost the focus to the warning of a key refused in its cell
};

// LeaveCell and EnterCell. The heading row and the dose and duration columns never stay
// current: the nearest cell of the body is taken instead.
void msg0P_CurrentCellChanged(FlexGrid* grid, int row, int column, int previousRow, int previousColumn)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    if (previousRow >= 0 && previousColumn >= 0) {
        StartCellAfresh(grid, form->CellKeyCount);
        PaintCell(grid, previousRow, previousColumn, kLeftCellColour);
    }
    if (row < 0 || column < 0)
        return;
    if (row < grid->FixedRows() || column < grid->FixedCols()) {
        grid->setCurrentCell(std::max(row, grid->FixedRows()), std::max(column, grid->FixedCols()));
        return;
    }
    if (grid->hasFocus())
        PaintCell(grid, row, column, kEditedCellColour);
}

void upd0P_Change(int doses)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return;
    if (auto* label = form->Control<QLabel>(QStringLiteral("lbl0P")))
        label->setText(QString::number(doses));
    lbl0P_Change();
}

// The cell being edited by keys travels with its grid: its address, the entry it had before
// the first key of the edit and the text the keys have left in it. A cell whose text has since
// been written otherwise (a paste, a grid filled anew) has no edit to undo.
const char* const kCellEdit = "permsimCellEdit";

struct CellEdit {
    int Row = -1;
    int Column = -1;
    BoxEntry Before;
    QString Typed;
};

// The edit under way in `cell` at (row, column), if any.
std::optional<CellEdit> EditOf(const QTableWidget* grid, int row, int column, const QTableWidgetItem* cell)
{
    const QVariant kept = grid->property(kCellEdit);
    if (cell == nullptr || !kept.canConvert<CellEdit>())
        return std::nullopt;
    CellEdit edit = kept.value<CellEdit>();
    if (edit.Row != row || edit.Column != column || edit.Typed != cell->text())
        return std::nullopt;
    return edit;
}

// Keeps, after a key changed `cell` from `before`, what Escape gives back: the entry the cell
// had before the first key of its edit.
void NoteCellKeyed(QTableWidget* grid, int row, int column, const BoxEntry& before, const QTableWidgetItem* cell)
{
    CellEdit edit{row, column, before, cell->text()};
    const QVariant kept = grid->property(kCellEdit);
    if (kept.canConvert<CellEdit>()) {
        const CellEdit earlier = kept.value<CellEdit>();
        if (earlier.Row == row && earlier.Column == column && earlier.Typed == before.Text)
            edit.Before = earlier.Before;
    }
    grid->setProperty(kCellEdit, QVariant::fromValue(edit));
}

}  // namespace

void StartCellAfresh(QTableWidget* grid, qint16& keyCount)
{
    keyCount = 0;
    grid->setProperty(kCellEdit, QVariant());
}

GridKey KeyIntoCurrentCell(QTableWidget* grid, const QKeyEvent* event, qint16& keyCount, bool cellEditable)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return GridKey::Pass;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    QTableWidgetItem* cell = grid->item(row, column);
    QChar typed;
    switch (event->key()) {
    case Qt::Key_Delete:
        if (cellEditable && cell != nullptr) {
            const BoxEntry before = CellEntryOf(cell);
            cell->setText(QString());
            NoteCellKeyed(grid, row, column, before, cell);
        }
        return GridKey::Consumed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter ends the edit also on the last row, where it cannot go down: the next key
        // replaces the value, as in a cell just entered.
        if (cellEditable) {
            StartCellAfresh(grid, keyCount);
            if (row + 1 < grid->rowCount())
                grid->setCurrentCell(row + 1, column);
        }
        return GridKey::Consumed;
    case Qt::Key_Escape: {
        // Gives back the value the cell had before its edit; with no edit under way the key is
        // the window's (an aid closes).
        const std::optional<CellEdit> edit = EditOf(grid, row, column, cell);
        if (!edit)
            return GridKey::Pass;
        StartCellAfresh(grid, keyCount);
        SetCellEntry(cell, edit->Before);
        return GridKey::Typed;
    }
    case Qt::Key_Backspace:
        typed = QChar(8);
        break;
    default:
        if (event->text().size() != 1 || !event->text().front().isPrint())
            return GridKey::Pass;
        typed = event->text().front();
        break;
    }
    if (!cellEditable || cell == nullptr)
        return GridKey::Consumed;
    const BoxEntry before = CellEntryOf(cell);
    QString text = before.Text;
    QString refusal;
    const CellKeyEffect effect = TypeIntoCell(text, keyCount, typed, DecimalSeparator(), &refusal);
    if (effect == CellKeyEffect::Refused) {
        const FocusLentToWarning lent(grid);
        WarnInvalidValue(grid->window(), refusal, grid);
        return GridKey::Consumed;
    }
    if (text != cell->text()) {
        cell->setText(text);
        NoteCellKeyed(grid, row, column, before, cell);
    }
    return effect == CellKeyEffect::Changed ? GridKey::Typed : GridKey::Consumed;
}

namespace {

void ApplyDoseCount(bool reachLastRemoval)
{
    FlexGrid* grid = ScheduleGrid();
    const auto* label = MainControl<QLabel>(QStringLiteral("lbl0P"));
    if (grid == nullptr || label == nullptr)
        return;
    const int doses = ReadLabelInteger(label);
    if (doses < 1)
        return;
    ScheduleRecord& schedule = Model().Schedule;
    schedule.DoseCount = qint16(doses);
    const QChar separator = DecimalSeparator();
    const int rowsBefore = grid->rowCount();
    grid->hide();
    grid->SetRows(doses + 1);
    // The header puts the new cells in their columns' alignment.
    grid->SetFormatString(ScheduleHeader(schedule.TimeUnit));
    grid->SetTextMatrix(doses, 0, QString::number(doses));
    double duration = 0;
    if (doses > rowsBefore - 1 && doses >= 2) {
        const std::vector<std::vector<BoxEntry>> rows = ReadScheduleRows(grid);
        const DerivedDose derived = DeriveNextDose(rows[std::size_t(doses) - 2], doses, separator);
        for (int column = 1; column < int(derived.Cells.size()); ++column)
            SetCellEntry(grid->item(doses, column), derived.Cells[std::size_t(column)]);
        duration = derived.Duration;
    }
    const double lastRemoval =
        ReadBoxEntry(CellEntryOf(grid->item(doses, kScheduleRemoveColumn)), separator).value_or(0);
    grid->show();
    auto* length = MainControl<QLineEdit>(QStringLiteral("txt0P"));
    if (length == nullptr || !reachLastRemoval)
        return;
    const double calcLength = ReadBoxEntry(ShownEntryOf(length, length->text()), separator).value_or(0);
    if (const std::optional<double> longer =
            LengthenedCalcLength(calcLength, lastRemoval, duration, schedule.TimeUnit)) {
        const QString text = FormatGeneralDouble(*longer, separator);
        ShowBoxEntry(length, BoxEntry{text, *longer, text});
    }
}

}  // namespace

void lbl0P_Change() { ApplyDoseCount(true); }

void ShowDoseCountRows() { ApplyDoseCount(false); }

void cbo0P_Click()
{
    MainForm* form = PagesForm();
    if (form != nullptr && form->CaseShown != 0)
        ChangeScheduleTimeUnit();
}

void ChangeScheduleTimeUnit()
{
    MainForm* form = PagesForm();
    FlexGrid* grid = ScheduleGrid();
    auto* unitList = MainControl<QComboBox>(QStringLiteral("cbo0P"));
    if (grid == nullptr || unitList == nullptr || unitList->currentIndex() < 0)
        return;
    ScheduleRecord& schedule = Model().Schedule;
    const int to = unitList->currentIndex();
    const std::vector<std::vector<BoxEntry>> rows = ReadScheduleRows(grid);
    ScheduleInUnit reexpressed = ReexpressSchedule(rows, int(rows.size()), schedule.TimeUnit, to, DecimalSeparator());
    if (!reexpressed.Ok) {
        SelectListEntry(unitList, schedule.TimeUnit);
        grid->setCurrentCell(reexpressed.Row, reexpressed.Column);
        WarnInvalidValue(form, reexpressed.Message, grid);
        return;
    }
    // The case holds the times in the unit it names, so a save before the next store never
    // writes hours under the minute unit.
    schedule.ApplyTime = std::move(reexpressed.ApplyTime);
    schedule.RemoveTime = std::move(reexpressed.RemoveTime);
    schedule.TimeUnit = qint16(to);
    WriteScheduleRows(grid, reexpressed.Rows, to);
}

void ConnectScheduleGrid(MainForm* form)
{
    if (auto* stepper = form->Control<UpDown>(QStringLiteral("upd0P"))) {
        {
            const QSignalBlocker quiet(stepper);
            stepper->setMinimum(1);
            stepper->setMaximum(kMostDoses);
            stepper->setValue(1);
        }
        QObject::connect(stepper, &UpDown::valueChanged, form, &upd0P_Change);
    }
    if (auto* unitList = form->Control<QComboBox>(QStringLiteral("cbo0P")))
        QObject::connect(unitList, &QComboBox::currentIndexChanged, form, [] { cbo0P_Click(); });
    if (FlexGrid* grid = form->Control<FlexGrid>(QStringLiteral("msg0P"))) {
        // Cells are typed into key by key; Tab and Shift+Tab leave the grid, and the cell being
        // edited is shown by its colour, not by a selection.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setTabKeyNavigation(false);
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->installEventFilter(new ScheduleGridHandlers(grid));
        QObject::connect(grid, &QTableWidget::currentCellChanged, form,
                         [grid](int row, int column, int previousRow, int previousColumn) {
                             msg0P_CurrentCellChanged(grid, row, column, previousRow, previousColumn);
                         });
    }
}
