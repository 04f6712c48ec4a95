#include "DataGridView.h"

#include "observedtable.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameCommands.h"
#include "FrameWidgets.h"
#include "GridClipboard.h"
#include "MainForm.h"
#include "modCASE.h"
#include "modelstate.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <limits>

namespace {

// The colour of the current cell of a typed grid while it has the focus.
const QColor kCurrentCellColor(255, 255, 0);

class CurrentCellDelegate : public QStyledItemDelegate {
public:
    explicit CurrentCellDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(m_view->hasFocus() && index == m_view->currentIndex())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem yellow = option;
        yellow.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, kCurrentCellColor);
        yellow.backgroundBrush = kCurrentCellColor;
        QStyledItemDelegate::paint(painter, yellow, index);
    }

private:
    QTableView* m_view;
};

void ShowRefusal(QWidget* grid, const QString& refusal)
{
    if (!refusal.isEmpty())
        ShowCaseMessage(grid->window(), refusal);
}

qint16& CellKeyCount()
{
    static qint16 withoutWindow = 0;
    MainForm* form = MainWindow();
    return form != nullptr ? form->CellKeyCount : withoutWindow;
}

class DataGridBehaviour : public QObject {
public:
    DataGridBehaviour(QTableView* view, GridEditing editing)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_editing(editing),
          m_observed(qobject_cast<ObservedTableModel*>(view->model()))
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) { CurrentChanged(current, previous); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport is compared by address: while the view is being destroyed (and sends its
        // last focus events) it is no longer a table view, and then it gets no more handling.
        if (watched == m_viewport) {
            if (event->type() == QEvent::MouseButtonRelease)
                MouseUp(static_cast<QMouseEvent*>(event));
            return false;
        }
        if (qobject_cast<QTableView*>(watched) == nullptr)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            GotFocus(static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::FocusOut:
            LostFocus(static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::ShortcutOverride:
            // The Edit menu's shortcuts act on the grid; the view must not take them itself.
            if (auto* key = static_cast<QKeyEvent*>(event); key->matches(QKeySequence::Copy)
                                                            || key->matches(QKeySequence::Cut)
                                                            || key->matches(QKeySequence::Paste)) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return Typed() && KeyPress(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    bool Typed() const { return m_editing == GridEditing::Typed && m_observed != nullptr; }

    void GotFocus(const QFocusEvent* event)
    {
        Windows().ActiveGrid = m_view;
        // Leaving the grid ended the typing: the next key starts the cell afresh instead of
        // appending to the number it now shows. A menu or a command hands the cell back with
        // its typing going on.
        if (Typed()) {
            if (!IsMenuFocusReason(event->reason()))
                CellKeyCount() = 0;
            SetMenuState(1, 1, 1, 1, ClipboardHasText() ? 1 : 0, 1, 0);
        } else {
            SetMenuState(1, 1, 0, 1, 0, 0, 0);
        }
        m_view->viewport()->update();
    }

    void LostFocus(const QFocusEvent* event)
    {
        // Left only for a menu or a command, the cell keeps its typing: a text that reads as a
        // number is the cell's value already. A text that cannot stand is refused as leaving
        // the grid refuses it.
        const bool menu = IsMenuFocusReason(event->reason());
        if (Typed() && (!menu || !m_observed->EditRefusal().isEmpty()))
            ShowRefusal(m_view, m_observed->FinishEdit());
        // A menu (the Edit menu opened on the grid or from the menu bar) leaves the grid's
        // commands on.
        if (!menu)
            SetMenuState(1, 1, 0, 0, 0, 0, Typed() && HasSeveralCases() ? 1 : 0);
        m_view->viewport()->update();
    }

    void CurrentChanged(const QModelIndex& current, const QModelIndex& previous)
    {
        if (Typed() && previous.isValid())
            ShowRefusal(m_view, m_observed->FinishEdit());
        if (current.isValid())
            CellKeyCount() = 0;
    }

    void MouseUp(QMouseEvent* event)
    {
        Model().CopySource = 0;
        Windows().ActiveGrid = m_view;
        if (event->button() == Qt::RightButton) {
            if (MainForm* form = MainWindow(); form != nullptr && form->mnuEdit() != nullptr)
                form->mnuEdit()->popup(event->globalPosition().toPoint());
        }
    }

    bool KeyPress(QKeyEvent* event)
    {
        const QModelIndex cell = m_view->currentIndex();
        if (!cell.isValid() || !(m_observed->flags(cell) & Qt::ItemIsSelectable))
            return false;
        const int row = cell.row();
        const int column = cell.column();
        switch (event->key()) {
        case Qt::Key_Delete:
            ShowRefusal(m_view, m_observed->SetTextBlock(row, column, {{QString()}}));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter ends the typing also on the last point, where it cannot go down: the next
            // key replaces the value, as in a cell just entered.
            ShowRefusal(m_view, m_observed->FinishEdit());
            CellKeyCount() = 0;
            if (row + 1 < m_observed->rowCount())
                m_view->setCurrentIndex(m_observed->index(row + 1, column));
            return true;
        case Qt::Key_Escape:
            // Gives back the value the cell had before the typing; with no typing under way
            // the key is the window's.
            if (!m_observed->IsEditing())
                return false;
            m_observed->CancelEdit();
            CellKeyCount() = 0;
            return true;
        case Qt::Key_Backspace: {
            const QString text = m_observed->CellText(row, column);
            if (!text.isEmpty())
                m_observed->SetEditText(row, column, text.left(text.size() - 1));
            return true;
        }
        default:
            break;
        }
        const QString typed = event->text();
        if (typed.size() != 1 || event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
            return false;
        const QChar key = typed.front();
        if (!key.isPrint())
            return false;
        qint16& count = CellKeyCount();
        // The first key typed after entering a cell replaces the cell's text, and so does the
        // first after its typing was ended otherwise (a paste, a command that read the data).
        // Every key is kept, either decimal mark as the user's separator: a text that is no
        // allowed number is refused, naming the cell, when the cell is left.
        if (!m_observed->IsEditing())
            count = 0;
        const QString text = count == 0 ? QString() : m_observed->CellText(row, column);
        if (count < std::numeric_limits<qint16>::max())
            ++count;
        const QChar mark = DecimalSeparator();
        m_observed->SetEditText(row, column, text + (key == u'.' || key == u',' ? mark : key));
        return true;
    }

    QTableView* m_view;
    const QObject* m_viewport;
    GridEditing m_editing;
    ObservedTableModel* m_observed;
};

}  // namespace

void InstallDataGrid(GridView* view, QAbstractItemModel* model, GridEditing editing)
{
    view->setModel(model);
    // The header line; a typed grid's point numbers are its row headings.
    view->SetFixedRows(1);
    view->SetFixedCols(editing == GridEditing::Typed ? 1 : 0);
    if (editing == GridEditing::Typed) {
        view->SetCornerText(kPointHeading);
        view->setItemDelegate(new CurrentCellDelegate(view));
    }
    new DataGridBehaviour(view, editing);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, view, [view] { SizeColumnsToHeaders(view); });
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [view] { SizeColumnsToHeaders(view); });
    SizeColumnsToHeaders(view);
}

void SizeColumnsToHeaders(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    if (model == nullptr)
        return;
    const QFontMetrics header(view->horizontalHeader()->font());
    const QFontMetrics cells(view->font());
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const int number = cells.horizontalAdvance(QStringLiteral("0.00000E+00")) + margin;
    // The x column of an observed-data grid holds times up to thousands of hours or depths.
    const auto* observed = qobject_cast<const ObservedTableModel*>(model);
    const int x = observed == nullptr ? number
                                      : cells.horizontalAdvance(observed->Units().XFormat == QStringLiteral("0.00000")
                                                                    ? QStringLiteral("0.00000")
                                                                    : QStringLiteral("0000.00"))
                                            + margin;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int text = header.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + margin;
        const int values = column == ObservedTableModel::kXColumn && observed != nullptr ? x : number;
        view->setColumnWidth(column, std::max(text, values));
    }
}
