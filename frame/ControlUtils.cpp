#include "ControlUtils.h"

#include "FrameWidgets.h"
#include "MainForm.h"
#include "RunState.h"
#include "captions.h"
#include "gridroles.h"
#include "modelstate.h"
#include "numberformat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The hourglass for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

bool IsJapan() { return Model().UiCountry == QLatin1String("JAPAN"); }

// Longest text a text box takes, in characters.
constexpr int kTextBoxMaxLength = 256;

void PaintTextBoxBase(QWidget* box, bool enabled)
{
    QPalette palette = box->palette();
    const QColor base = enabled ? QColor(Qt::white) : palette.color(QPalette::Active, QPalette::Button);
    palette.setColor(QPalette::Base, base);
    box->setPalette(palette);
}

// True while the context menu of `box` itself is open (its Cut, Copy and Paste): the box loses
// the focus to it, but is not left.
bool OwnMenuOpen(const QObject* box)
{
    const QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr && popup->parentWidget() == box;
}

// The box in which the user last gave a command: one a menu was opened over (by the mouse, the
// menu bar's keys or an access key), or one a command by key or by a button that takes no focus
// left as a menu does (LeaveBoxGuard). The note holds once the command opens a window or dialog
// (CommandWindowWatch, NoteCommandOpensWindow), which takes the box's window; once that has
// closed, the box is handed back as it was. A menu closed without a command, or a command that
// opens no window (a calculation), leaves a note that never holds. The user's next key or click
// in the box, entering it by another road, its window's return, or a refusal of what it holds
// ends the note.
struct CommandNote {
    QPointer<QWidget> box;
    bool windowOpened = false;  // the command has opened a window or dialog
};

CommandNote& Command()
{
    static CommandNote note;
    return note;
}

// Notes a window or dialog that the program shows or brings to the front while a command given
// in a box is noted (CommandNote). The menus, lists and tool tips that pop up, and the box's own
// window, are no window of a command.
class CommandWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::ZOrderChange)
            return false;
        CommandNote& note = Command();
        if (note.box == nullptr || note.windowOpened)
            return false;
        const auto* window = qobject_cast<const QWidget*>(watched);
        if (window == nullptr || !window->isWindow() || window == note.box->window())
            return false;
        const Qt::WindowType type = window->windowType();
        note.windowOpened = type != Qt::Popup && type != Qt::ToolTip;
        return false;
    }
};

// Watches, once for the application, the windows that the commands open.
void WatchCommandWindows()
{
    static QPointer<CommandWindowWatch> watch;
    QCoreApplication* application = QCoreApplication::instance();
    if (watch != nullptr || application == nullptr)
        return;
    watch = new CommandWindowWatch(application);
    application->installEventFilter(watch);
}

// The text of a box of one line or several.
QString TextOf(const QObject* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    return QString();
}

// Selects a box's whole text when the user enters it (Tab, the mouse, an access key, the program
// putting the user back into it), so that what is typed next replaces it. The selection is made
// after the event has been handled, so a mouse click that gave the focus does not undo it. A box
// handed back from a menu is not entered: it stays as it was, and the typing goes on where it
// stopped. When the focus comes back with the box's window (the window come back from another
// program, a message or question answered, a dialog closed), a box of free text keeps its cursor
// and selection, as every desktop program does; a number box is selected, so that the value
// typed next replaces the one refused or left, unless the dialog of a command given in it
// (CommandNote) hands it back as it was.
// Either is selected whenever the program sets its text under the user's eyes: while the box has
// the focus (a value a command given in it worked out, by an access key, a shortcut, a menu or a
// button that takes no focus), or while a menu or its window had the focus (a value an aid
// wrote, values imported as a paste). What is typed next then replaces the value written, as
// after entering the box, rather than being put after it. The user's own edits in the box
// (typing, a paste, a cut or an undo by key or by the box's own menu, a drop) are no text the
// program set: Qt tells them by textEdited, sent before the textChanged of the same change,
// while setText and clear send textChanged alone. A text set with the box's signals blocked (the
// pages shown afresh for a case or a step) is seen only once the focus comes back; the commands
// that show them take the focus elsewhere.
class SelectAllOnFocus : public QObject {
public:
    SelectAllOnFocus(QWidget* box, bool numberBox) : QObject(box), m_numberBox(numberBox)
    {
        WatchCommandWindows();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            connect(line, &QLineEdit::textEdited, this, [this] { m_edited = true; });
            connect(line, &QLineEdit::textChanged, this, [this, line] {
                if (!std::exchange(m_edited, false) && line->hasFocus())
                    SelectAllText(line);
            });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool toMenu = IsMenuFocusReason(reason);
            // The box's own context menu gives no command that opens a dialog.
            if (toMenu && !OwnMenuOpen(watched))
                Command() = {qobject_cast<QWidget*>(watched), false};
            const bool windowLeft = reason == Qt::ActiveWindowFocusReason;
            m_handBack = windowLeft && Command().box == watched && Command().windowOpened;
            m_away = windowLeft || toMenu;
            if (m_away)
                m_textLeft = TextOf(watched);
            break;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool rewritten = std::exchange(m_away, false) && TextOf(watched) != m_textLeft;
            if (IsMenuFocusReason(reason)) {
                // Selected before the keys that follow reach the box.
                if (rewritten)
                    SelectAll(watched);
                break;
            }
            const bool handedBack = std::exchange(m_handBack, false);
            if (Command().box == watched)
                Command() = {};
            if (reason == Qt::ActiveWindowFocusReason && !rewritten && (handedBack || !m_numberBox))
                break;
            QPointer<QObject> target(watched);
            QTimer::singleShot(0, this, [target] { SelectAll(target.data()); });
            break;
        }
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (Command().box == watched)
                Command() = {};
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void SelectAll(QObject* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            SelectAllText(line);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            SelectAllText(plain);
    }

    bool m_numberBox;         // a number box, else a box of free text
    bool m_away = false;      // the box lost the focus with its window or to a menu
    bool m_handBack = false;  // ... to a window or dialog of a command given in it
    bool m_edited = false;    // the text changing now is the user's own edit
    QString m_textLeft;       // the box's text when the focus went away
};

// Runs every typed character of a numeric box through FilterNumericKey.
class NumericKeyFilter : public QObject {
public:
    NumericKeyFilter(QLineEdit* box, int mode, int maxDigits)
        : QObject(box), m_box(box), m_mode(mode), m_maxDigits(maxDigits)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Shortcuts (copy, paste, undo, select all) are commands, not typed characters. Ctrl
        // with Alt is a third-level key on some set-ups ("@" of AltGr+Q), which the box types.
        const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
        if (modifiers.testFlag(Qt::MetaModifier)
            || (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)))
            return false;
        const QString text = keyEvent->text();
        if (text.size() != 1)
            return false;
        const QChar typed = text.at(0);
        // Keys without a printable character (Delete, Escape) are not typed characters either.
        if (typed.unicode() < 0x20 && typed != QChar('\r') && typed != QChar('\b') && typed != QChar('\t'))
            return false;
        if (typed.unicode() == 0x7f)
            return false;
        QChar key = typed;
        FilterNumericKey(m_box, key, m_mode, m_maxDigits);
        if (key.isNull())
            return true;
        if (key == typed)
            return false;
        // The other decimal mark: the box takes the program's separator in its place.
        m_box->insert(QString(key));
        return true;
    }

private:
    QLineEdit* m_box;
    int m_mode;
    int m_maxDigits;
};

// Refuses, when the user leaves the box, a text that is no number ("1e" on the way to "1e4",
// "-", "12abc"): the invalid-value warning names the box and gives it the focus back, so no
// command and no reader takes "1e" for 1. The user leaves the box by Tab, a click elsewhere, an
// access key, the menu bar, or a command that leaves the box first (LeaveBoxGuard). The program
// moving the focus, another window coming to the front (a message, a dialog) and the box's own
// context menu leave nothing to refuse, nor does a box hidden or not typed into. A number too
// large for a double is written as one: the readers of the box refuse it as they refuse 0.
class NumberOnLeave : public QObject {
public:
    NumberOnLeave(QLineEdit* box, std::function<QString()> caption, std::function<QString()> wanted)
        : QObject(box), m_box(box), m_caption(std::move(caption)), m_wanted(std::move(wanted))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The control the focus was on its way to while the warning is up: it never had the
        // focus, so the warning taking it away ends no edit there (which would read the box).
        if (watched == m_taking)
            return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
        if (watched != m_box || event->type() != QEvent::FocusOut || s_refusing)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!LeftByUser(reason) || OwnMenuOpen(m_box) || Holds())
            return false;
        if (QApplication::activePopupWidget() != nullptr || reason == Qt::MenuBarFocusReason) {
            // A menu being opened cannot have a message open over it: the warning comes once
            // the menu is open (once, though the menu bar and its menu both leave the box), and
            // closes it before an item can be chosen.
            if (std::exchange(m_menuLeft, true))
                return true;
            QTimer::singleShot(0, this, [this] {
                m_menuLeft = false;
                if (Holds())
                    return;
                while (QWidget* open = QApplication::activePopupWidget()) {
                    if (!open->close())
                        break;
                }
                Refuse();
            });
            return true;
        }
        m_taking = QApplication::focusWidget() != m_box ? QApplication::focusWidget() : nullptr;
        if (m_taking != nullptr)
            m_taking->installEventFilter(this);
        Refuse();
        if (m_taking != nullptr)
            m_taking->removeEventFilter(this);
        m_taking = nullptr;
        // The box is not left: it ends no edit, and it is its window's focus again
        // (WarnInvalidValue), which it takes as soon as the window is active again.
        return true;
    }

private:
    static bool LeftByUser(Qt::FocusReason reason)
    {
        switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return true;
        default:
            return false;
        }
    }

public:
    void Refuse()
    {
        const QString name = m_caption ? m_caption() : BuddyCaption();
        s_refusing = true;
        WarnInvalidValue(m_box->window(),
                         (name.isEmpty() ? QString() : name + QStringLiteral(": "))
                             + UnreadableBoxMessage(m_box->text(), DecimalSeparator()),
                         m_box, m_wanted ? m_wanted() : QString());
        s_refusing = false;
    }

private:
    // True when the box may be left: it holds a number, or it is hidden or not typed into.
    bool Holds() const
    {
        return !m_box->isVisible() || m_box->isReadOnly() || IsNumberText(m_box->text(), DecimalSeparator());
    }

    // The caption of the label that names the box (its buddy), as a message names it.
    QString BuddyCaption() const
    {
        for (const QLabel* label : m_box->window()->findChildren<QLabel*>()) {
            if (label->buddy() == m_box)
                return CaptionAsName(label->text());
        }
        return QString();
    }

    QLineEdit* m_box;
    std::function<QString()> m_caption;
    std::function<QString()> m_wanted;  // the values the box takes; null: those above 0
    QPointer<QWidget> m_taking;
    bool m_menuLeft = false;  // a warning waits for the menu that left the box to open
    // One refusal at a time: the warning's own focus moves leave nothing to refuse.
    static inline bool s_refusing = false;
};

// True when `keyEvent` could be an access key: Alt without Ctrl and a letter or digit that is
// the key's own character ("n" or "N" on the N key). Some set-ups report a third-level key
// (AltGr, Option) with Alt or with Ctrl and Alt; what it types, "@" on the Q key of a German
// layout, is not the key's own character and must still reach the box.
bool CouldBeAccessKey(const QKeyEvent* keyEvent)
{
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    const QString text = keyEvent->text();
    if (!modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier) || text.size() != 1)
        return false;
    // Letter keys carry the code of their capital.
    const QChar typed = text.at(0);
    return typed.isLetterOrNumber() && int(typed.toUpper().unicode()) == keyEvent->key();
}

// Drops the keys pressed with Alt that could be access keys before they type into a box.
// Access keys are matched as shortcuts before the focused control is offered the key, so an
// enabled one still acts; a disabled one would otherwise reach the box as the bare letter.
class AltKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !CouldBeAccessKey(static_cast<QKeyEvent*>(event)))
            return false;
        return qobject_cast<QLineEdit*>(watched) != nullptr || qobject_cast<QPlainTextEdit*>(watched) != nullptr
               || qobject_cast<QTextEdit*>(watched) != nullptr || qobject_cast<QAbstractSpinBox*>(watched) != nullptr
               || qobject_cast<QComboBox*>(watched) != nullptr;
    }
};

// True for a control whose click gives a command: a button, or the tab of a tab bar or tab
// control, which turns to another case or page.
bool GivesCommandOnClick(const QObject* control)
{
    return qobject_cast<const QAbstractButton*>(control) != nullptr || qobject_cast<const QTabBar*>(control) != nullptr
           || qobject_cast<const TabControl*>(control) != nullptr;
}

// True when a left click on `control` leaves the focus where it is: neither the control nor
// one around it takes the focus on a click (a toolbar's buttons, the tabs of cases and
// pages), as Qt gives it.
bool ClickKeepsFocus(const QWidget* control)
{
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (w->hasFocus() || (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus))
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

// Leaves the focused control and enters it again before a command that the keyboard, or a
// button that takes no focus, gives without the focus moving, as a menu opened over the
// control does (with the focus reason of a menu): a box compares what was typed into it, a
// grid ends the edit of its cell, and the focus comes back. A control that shows a message
// while it is left (a value refused) keeps the command from running, as a mouse click that
// leaves it is lost under the message; the user is back in the control to correct it.
class LeaveBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            // A menu bar's access key opens a menu, which leaves the control itself.
            if (static_cast<QShortcutEvent*>(event)->isAmbiguous() || qobject_cast<QMenuBar*>(watched) != nullptr)
                return false;
            return !LeaveFocusedControl(watched);
        case QEvent::MouseButtonPress: {
            auto* control = qobject_cast<QWidget*>(watched);
            if (control == nullptr || !GivesCommandOnClick(control)
                || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !control->isEnabled()
                || !ClickKeepsFocus(control))
                return false;
            return !LeaveFocusedControl(watched);
        }
        case QEvent::Show:
            if (m_leaving) {
                const auto* window = qobject_cast<QWidget*>(watched);
                m_told = m_told || (window != nullptr && window->isWindow() && window->isModal());
            }
            return false;
        default:
            return false;
        }
    }

private:
    // False when the control told the user something while it was left.
    bool LeaveFocusedControl(const QObject* command)
    {
        QWidget* focused = QApplication::focusWidget();
        // An open menu left the control when it opened; a control inside the command (the
        // clear button of a box) is not left by it.
        if (focused == nullptr || focused->isWindow() || m_leaving || QApplication::activePopupWidget() != nullptr
            || focused == command || focused->isAncestorOf(qobject_cast<const QWidget*>(command)))
            return true;
        QWidget* window = focused->window();
        const QPointer<QWidget> control(focused);
        m_leaving = true;
        m_told = false;
        // The window itself holds the focus meanwhile, so that a message shown by the control
        // does not leave it a second time. The reason is a menu's, so that the control is
        // handed back as it was (IsMenuFocusReason).
        window->setFocus(Qt::PopupFocusReason);
        // Back into the control, unless leaving it put the focus elsewhere.
        if (control != nullptr && window->focusWidget() == window)
            control->setFocus(Qt::PopupFocusReason);
        m_leaving = false;
        return !m_told;
    }

    bool m_leaving = false;
    bool m_told = false;
};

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

qint16 FloorToInt16(double value)
{
    const double whole = std::floor(value);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(whole);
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

void ShowForm(QWidget* /*caller*/, QWidget* form)
{
    if (!form || SimulationRunning())
        return;
    BusyCursor busy;
    if (!form->isVisible()) {
        // Placed once shown, when its size and a dialog's own placement over its owner are
        // final.
        form->show();
        KeepWithinScreen(form);
    }
    form->raise();
    form->activateWindow();
}

void KeepWithinScreen(QWidget* window)
{
    if (window == nullptr || !window->isWindow())
        return;
    const QWidget* main = MainWindow();
    const QScreen* screen = window->screen();
    if (main != nullptr && !window->isVisible())
        screen = main->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame around the window, or around the main window while this one
    // has none yet.
    QRect frame = window->frameGeometry();
    if (frame == window->geometry() && main != nullptr && main->isVisible()) {
        const QRect mainFrame = main->frameGeometry();
        const QRect mainInside = main->geometry();
        frame.adjust(mainFrame.left() - mainInside.left(), mainFrame.top() - mainInside.top(),
                     mainFrame.right() - mainInside.right(), mainFrame.bottom() - mainInside.bottom());
        frame.moveTopLeft(window->pos());
    }
    QPoint place = frame.topLeft();
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        window->move(place);
}

void BringFormToFront(QWidget* form)
{
    if (!form)
        return;
    BusyCursor busy;
    form->raise();
    form->activateWindow();
}

void MoveFocusToNextControl(QWidget* control)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(control, &tab);
}

void SelectAllText(QLineEdit* box) { box->selectAll(); }

void SelectAllText(QPlainTextEdit* box) { box->selectAll(); }

void FilterNumericKey(QLineEdit* box, QChar& key, int mode, int maxDigits)
{
    if (key == QChar('\r')) {
        MoveFocusToNextControl(box);
        key = QChar();
        return;
    }
    // A read-only box takes no key, so it has none to refuse.
    if (key == QChar('\b') || key == QChar('\t') || box->isReadOnly())
        return;
    // The typed character replaces the selection, so the selection does not count as text
    // already typed: selecting "0.5" and typing "." must give ".", not refuse the key.
    QString remaining = box->text();
    int position = box->cursorPosition();
    if (box->hasSelectedText()) {
        position = box->selectionStart();
        remaining.remove(position, box->selectedText().size());
    }
    const TypedNumberKey verdict = TypeNumberKey(remaining, position, key, DecimalSeparator(),
                                                 mode == kWholeNumber ? NumberEntry::Whole : NumberEntry::NonNegative,
                                                 maxDigits);
    key = verdict.Char;
    if (!verdict.Refusal.isEmpty())
        WarnInvalidValue(box->window(), verdict.Refusal, box);
}

void InstallNumericBoxHandlers(QLineEdit* box, int mode, int maxDigits, std::function<QString()> caption,
                               std::function<QString()> wanted)
{
    box->installEventFilter(new NumericKeyFilter(box, mode, maxDigits));
    box->installEventFilter(new NumberOnLeave(box, std::move(caption), std::move(wanted)));
    box->installEventFilter(new SelectAllOnFocus(box, true));
}

namespace {

// The refusal a number box got from InstallNumericBoxHandlers, or null for any other box.
NumberOnLeave* RefusalOf(const QLineEdit* box)
{
    for (QObject* child : box->children())
        if (auto* refusal = dynamic_cast<NumberOnLeave*>(child))
            return refusal;
    return nullptr;
}

}  // namespace

QLineEdit* UnreadableNumberBox(const QList<QLineEdit*>& boxes)
{
    for (QLineEdit* box : boxes) {
        if (box != nullptr && box->isEnabled() && !box->isReadOnly() && RefusalOf(box) != nullptr
            && !ReadTextBoxDouble(box))
            return box;
    }
    return nullptr;
}

void RefuseUnreadableNumberBox(QLineEdit* box)
{
    if (box == nullptr)
        return;
    if (NumberOnLeave* refusal = RefusalOf(box))
        refusal->Refuse();
    else
        WarnInvalidValue(box->window(), UnreadableBoxMessage(box->text(), DecimalSeparator()), box);
}

void KeepAltKeysOutOfBoxes(QObject* owner) { QCoreApplication::instance()->installEventFilter(new AltKeyGuard(owner)); }

void LeaveBoxBeforeKeyCommands(QObject* owner)
{
    QCoreApplication::instance()->installEventFilter(new LeaveBoxGuard(owner));
}

bool IsMenuFocusReason(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

void MakeOptionGroupOneTabStop(const QList<QAbstractButton*>& group)
{
    if (group.isEmpty())
        return;
    // Options that share a parent are exclusive by themselves, but when one of them gets the
    // focus Qt moves the Tab stop among every option anywhere below that parent, taking it
    // from the nested groups. A button group of their own keeps each group apart.
    auto* buttons = new QButtonGroup(group.first()->parent());
    for (int i = 0; i < group.size(); ++i)
        buttons->addButton(group[i], i);
    const auto placeStop = [group] {
        QAbstractButton* stop = group.value(0);
        for (QAbstractButton* option : group) {
            if (option->isChecked())
                stop = option;
        }
        for (QAbstractButton* option : group)
            option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton* option : group)
        QObject::connect(option, &QAbstractButton::toggled, option, placeStop);
    placeStop();
}

void SetTabOrder(const QList<QWidget*>& controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

namespace {

// Ends the user's edit of a box as leaving it does, with one exception: a box losing the focus
// with its window only (another window came to the front: a message, a command's dialog, another
// program) ends no edit then, and the edit goes on once the window is back. That edit is ended
// when the box is next left by any other road, whether or not more was typed meanwhile: `done`
// runs once, with the text as it stands.
class EditDoneNote : public QObject {
public:
    EditDoneNote(QLineEdit* box, std::function<void()> done) : QObject(box), m_box(box), m_done(std::move(done))
    {
        // An edit made without the focus (a paste through a menu, values imported as a paste)
        // is whole at once; Qt ends it again when the box is next left, which ends nothing more.
        QObject::connect(box, &QLineEdit::textEdited, this, [this] {
            m_endedUnfocused = !m_box->hasFocus();
            if (m_endedUnfocused)
                Whole();
        });
        QObject::connect(box, &QLineEdit::editingFinished, this, [this] {
            if (std::exchange(m_endedUnfocused, false))
                return;
            if (std::exchange(m_windowLeft, false)) {
                m_pending = true;
                return;
            }
            // Leaving the box has already ended the edit that was waiting (see eventFilter).
            if (std::exchange(m_endedOnLeave, false))
                return;
            m_pending = false;
            Whole();
        });
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_windowLeft = false;
            m_endedOnLeave = false;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_windowLeft = reason == Qt::ActiveWindowFocusReason;
            const bool ownMenu = reason == Qt::PopupFocusReason && OwnMenuOpen(m_box);
            // Qt ends an edit once, so the edit that waited is ended here, before the box
            // handles the event; should Qt end it again there, that is the same edit.
            if (!m_windowLeft && !ownMenu && std::exchange(m_pending, false)) {
                m_endedOnLeave = true;
                Whole();
            }
        }
        return false;
    }

private:
    // A text that is no number yet ("1e" on the way to "1e4") is no whole edit either, nor is a
    // text the program set (a value an aid wrote while the box's window was away), which leaves
    // the box unmodified.
    void Whole()
    {
        if (m_box->isModified() && IsNumberText(m_box->text(), DecimalSeparator()))
            m_done();
    }

    QLineEdit* m_box;
    std::function<void()> m_done;
    bool m_windowLeft = false;      // the box has just lost the focus with its window
    bool m_pending = false;         // an edit waits to be ended since the window was left
    bool m_endedOnLeave = false;    // the waiting edit was ended as the box was left
    bool m_endedUnfocused = false;  // the last edit, made without the focus, was ended at once
};

}  // namespace

void InstallEditDoneHandler(QLineEdit* box, const std::function<void()>& done)
{
    box->installEventFilter(new EditDoneNote(box, done));
}

void InstallSelectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllOnFocus(box, false)); }

void InstallSelectAllOnFocus(QPlainTextEdit* box) { box->installEventFilter(new SelectAllOnFocus(box, false)); }

void NoteCommandOpensWindow()
{
    if (Command().box != nullptr)
        Command().windowOpened = true;
}

QChar DecimalSeparator() { return Model().DecimalComma == 1 ? QChar(',') : QChar('.'); }

std::optional<double> ReadTextBoxDouble(const QLineEdit* box)
{
    return ParseLocaleDouble(box->text(), DecimalSeparator());
}

qint16 ReadTextBoxInteger(const QLineEdit* box) { return FloorToInt16(ReadTextBoxDouble(box).value_or(0.0)); }

double ReadLabelDouble(const QLabel* label)
{
    return ParseLocaleDouble(label->text(), DecimalSeparator()).value_or(0.0);
}

qint16 ReadLabelInteger(const QLabel* label) { return FloorToInt16(ReadLabelDouble(label)); }

void SetTextBoxEnabled(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    box->setReadOnly(!enabled);
    PaintTextBoxBase(box, enabled);
    // Making a line edit editable switches its input method back on.
    DisableImeForJapan(box);
}

void SetTextBoxEnabled(QPlainTextEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    box->setReadOnly(!enabled);
    PaintTextBoxBase(box->viewport(), enabled);
    PaintTextBoxBase(box, enabled);
    DisableImeForJapan(box);
}

void WarnInvalidValue(QWidget* form, const QString& message, QWidget* box, const QString& wanted)
{
    QWidget* window = form ? form->window() : (box ? box->window() : nullptr);
    if (window)
        window->unsetCursor();
    QMessageBox warning(
        QMessageBox::Warning, QStringLiteral("PERM-SIM"),
        message + QStringLiteral(" Enter the valid value (%1).").arg(wanted.isEmpty() ? QStringLiteral("> 0") : wanted),
        QMessageBox::Ok);
    warning.setObjectName(QStringLiteral("msgInvalidValue"));
    // The box is given back selected, whatever command led to the refusal: the value typed next
    // replaces what was refused.
    Command() = {};
    if (window)
        window->setEnabled(false);
    warning.exec();
    if (window)
        window->setEnabled(true);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

void ResetTextBox(QLineEdit* box, Qt::Alignment alignment)
{
    box->setAlignment(alignment);
    DisableImeForJapan(box);
    box->clear();
}

void ResetLabel(QLabel* label, Qt::Alignment alignment)
{
    label->setAlignment(alignment);
    label->clear();
}

QFont TextBoxFont()
{
    return IsJapan() ? QFont(QStringLiteral("MS UI Gothic"), 10) : QFont(QStringLiteral("Tahoma"), 9);
}

void ApplyTextBoxFont(QLineEdit* box)
{
    box->setFont(TextBoxFont());
    box->setMaxLength(kTextBoxMaxLength);
    DisableImeForJapan(box);
}

void ApplyTextBoxFont(QPlainTextEdit* box)
{
    box->setFont(TextBoxFont());
    DisableImeForJapan(box);
}

void DisableImeForJapan(QWidget* box)
{
    if (IsJapan())
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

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

void FillList(QComboBox* list, const QStringList& items)
{
    if (list == nullptr)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
}
