#include "FocusRules.h"

#include "ControlUtils.h"
#include "numberformat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTimer>

#include <utility>

namespace {

// The control whose focus is lent to the warning of a key refused in it (FocusLentToWarning).
QPointer<QWidget>& LentControl()
{
    static QPointer<QWidget> control;
    return control;
}

// What the user sees of a box: its text, where its cursor stands and what it selects.
struct BoxView {
    QString text;
    int cursor = 0;
    int selectionStart = -1;  // -1: nothing selected
    int selectionLength = 0;
    bool operator==(const BoxView&) const = default;
};

// The view of a box of one line or several.
BoxView ViewOf(const QObject* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return {line->text(), line->cursorPosition(), line->selectionStart(), line->selectionLength()};
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) {
        const QTextCursor cursor = plain->textCursor();
        return {plain->toPlainText(), cursor.position(), cursor.hasSelection() ? cursor.selectionStart() : -1,
                cursor.selectionEnd() - cursor.selectionStart()};
    }
    return {};
}

// What Qt itself makes of `view` as its box loses the focus for `reason`: a box of one line
// drops its selection for every reason but its window's or a pop-up menu's (the menu bar's
// included), and keeps its text and cursor. A box of several lines keeps its selection.
BoxView AsQtLeavesIt(const QObject* box, BoxView view, Qt::FocusReason reason)
{
    if (qobject_cast<const QLineEdit*>(box) != nullptr && reason != Qt::ActiveWindowFocusReason
        && reason != Qt::PopupFocusReason) {
        view.selectionStart = -1;
        view.selectionLength = 0;
    }
    return view;
}

// True for the events through which the user moves a box's cursor or selection: keys, the
// mouse, the input method, a drag passing over it and a drop.
bool IsUsersOwnInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Selects a box's whole text when the user enters it (Tab, the mouse, an access key, the program
// putting the user back into it), so that what is typed next replaces it. The selection is made
// after the event has been handled, so a mouse click that gave the focus does not undo it. A box
// handed back from a menu is not entered: it stays as it was, and the typing goes on where it
// stopped. So does a box whose focus comes back with its window (the window come back from
// another window or program, a message or question answered, a dialog closed): it keeps its
// cursor and selection, as every desktop program does, a number box as a box of free text. A
// number box given the focus as its window comes to the front without having lost it then (the
// window shown, the program putting the user into it meanwhile) is entered, and selected.
// A box whose value the program refused (NoteValueRefused) is selected, by whatever road the
// focus comes back, so that the value typed next replaces the one refused.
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
// The program writing the text the box already holds changes no text, yet setText takes the
// selection and puts the cursor at the end, so the box is judged by all the user sees of it
// (BoxView), not by its text alone. Away, the box comes back as it was only when its text,
// cursor and selection are all as they were when it lost the focus, or as Qt itself left them
// then (AsQtLeavesIt: the menu bar taking the keyboard, by an access key or Alt alone, drops the
// selection of a box of one line); the selection Qt dropped is put back. With the focus, a
// cursor or selection moved by anything but the user's own input to the box (its keys, the
// mouse, the input method, a drop, its own menu) was moved by the program, which selects it.
// A box whose focus is lent to the warning of a key refused in it (FocusLentToWarning) comes
// back as it was, by whatever road the focus comes back.
class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QWidget* box) : QObject(box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            connect(line, &QLineEdit::textEdited, this, [this] { m_edited = true; });
            connect(line, &QLineEdit::textChanged, this, [this, line] {
                if (!std::exchange(m_edited, false) && line->hasFocus())
                    SelectAll(line);
            });
            const auto moved = [this, line] {
                if (line->hasFocus() && !m_usersOwn && !m_restoring)
                    SelectAll(line);
            };
            connect(line, &QLineEdit::cursorPositionChanged, this, moved);
            connect(line, &QLineEdit::selectionChanged, this, moved);
        }
    }

    // The box is a number box from now on.
    void MakeNumberBox() { m_numberBox = true; }

    // The program has refused the box's value (NoteValueRefused).
    void NoteRefused() { m_refused = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_lent = FocusLent(watched);
            m_away = reason == Qt::ActiveWindowFocusReason || IsMenuFocusReason(reason) || m_lent;
            if (m_away) {
                m_left = ViewOf(watched);
                m_leftByQt = AsQtLeavesIt(watched, m_left, reason);
            }
            // What the box's own menu does (a paste, an undo, a delete) is the user's own edit;
            // its item acts just after the menu has closed.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                menu != nullptr && reason == Qt::PopupFocusReason && OwnMenuOpen(watched))
                connect(
                    menu, &QMenu::aboutToHide, this, [this] { NoteUsersOwn(); }, Qt::SingleShotConnection);
            break;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool away = std::exchange(m_away, false);
            const bool lent = std::exchange(m_lent, false);
            const BoxView now = ViewOf(watched);
            const bool refused = std::exchange(m_refused, false);
            const bool selected = refused || (away && now != m_left && now != m_leftByQt);
            if (IsMenuFocusReason(reason)) {
                // Selected before the keys that follow reach the box.
                if (selected)
                    SelectAll(watched);
                else if (away)
                    RestoreSelection(watched);
                break;
            }
            const bool windowBack = reason == Qt::ActiveWindowFocusReason && (away || !m_numberBox);
            if (!selected && (lent || windowBack)) {
                if (away)
                    RestoreSelection(watched);
                break;
            }
            QPointer<QObject> target(watched);
            QTimer::singleShot(0, this, [target] { SelectAll(target.data()); });
            break;
        }
        default:
            if (IsUsersOwnInput(event->type()))
                NoteUsersOwn();
            break;
        }
        return false;
    }

private:
    static void SelectAll(QObject* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            // Selecting moves the cursor and the selection again, which calls for nothing more.
            if (!line->text().isEmpty() && line->selectedText() != line->text())
                SelectAllText(line);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
            SelectAllText(plain);
        }
    }

    // Gives the box back as the user left it: the selection Qt dropped as the box lost the
    // focus is put back, the cursor at the end the user moved it to. Putting it back is no move
    // of the program's.
    void RestoreSelection(QObject* box)
    {
        auto* line = qobject_cast<QLineEdit*>(box);
        if (line == nullptr || ViewOf(line) == m_left || m_left.selectionStart < 0)
            return;
        const QScopedValueRollback restoring(m_restoring, true);
        const int start = m_left.selectionStart;
        const int length = m_left.selectionLength;
        if (m_left.cursor == start)
            line->setSelection(start + length, -length);
        else
            line->setSelection(start, length);
    }

    // The cursor and selection moving now are moved by the user: the input being handled is the
    // user's. That holds until the events waiting when it came have been handled, by when that
    // input has done all it does in the box.
    void NoteUsersOwn()
    {
        m_usersOwn = true;
        if (std::exchange(m_endPosted, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_usersOwn = false;
                m_endPosted = false;
            },
            Qt::QueuedConnection);
    }

    bool m_numberBox = false;  // a number box, else a box of free text
    bool m_away = false;       // the box lost the focus with its window, to a menu or a warning
    bool m_lent = false;       // ... lent to the warning of a key refused in it
    bool m_edited = false;     // the text changing now is the user's own edit
    bool m_usersOwn = false;   // the user's own input or edit is being handled (NoteUsersOwn)
    bool m_endPosted = false;  // ... and its end is waiting to be noted
    bool m_restoring = false;  // the selection Qt dropped is being put back (RestoreSelection)
    bool m_refused = false;    // the program refused the box's value; it is selected once back
    BoxView m_left;            // what the box showed when the focus went away
    BoxView m_leftByQt;        // ... and what Qt itself made of it as the focus went
};

// The focus rule of `box`, or null while it has none.
SelectAllOnFocus* FocusRuleOf(const QObject* box)
{
    for (QObject* child : box->children())
        if (auto* rule = dynamic_cast<SelectAllOnFocus*>(child))
            return rule;
    return nullptr;
}

// The one focus rule of `box`, made when it has none yet, in front of every event filter the box
// has: a second install moves it there again (Qt asks the filter installed last first).
SelectAllOnFocus* InstallFocusRule(QWidget* box)
{
    SelectAllOnFocus* rule = FocusRuleOf(box);
    if (rule == nullptr)
        rule = new SelectAllOnFocus(box);
    box->installEventFilter(rule);
    return rule;
}

// Ends the user's edit of a box as leaving it does, with one exception: a box losing the focus
// with its window only (another window came to the front: a message, a command's dialog, another
// program), or lending it to the warning of a key refused in it (FocusLentToWarning), ends no
// edit then, and the edit goes on once the focus is back. That edit is ended when the box is next
// left by any other road, whether or not more was typed meanwhile: `done` runs once, with the
// text as it stands.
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
            // The warning of a key refused in the box takes the focus as another window does.
            m_windowLeft = reason == Qt::ActiveWindowFocusReason || FocusLent(m_box);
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

// True while the context menu of `box` itself is open (its Cut, Copy and Paste): the box loses
// the focus to it, but is not left.
bool OwnMenuOpen(const QObject* box)
{
    const QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr && popup->parentWidget() == box;
}

bool IsMenuFocusReason(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

void InstallEditDoneHandler(QLineEdit* box, const std::function<void()>& done)
{
    box->installEventFilter(new EditDoneNote(box, done));
}

void InstallSelectAllOnFocus(QLineEdit* box) { InstallFocusRule(box); }

void InstallSelectAllOnFocus(QPlainTextEdit* box) { InstallFocusRule(box); }

void InstallNumberBoxSelectAllOnFocus(QLineEdit* box) { InstallFocusRule(box)->MakeNumberBox(); }

FocusLentToWarning::FocusLentToWarning(QWidget* control) { LentControl() = control; }

FocusLentToWarning::~FocusLentToWarning() { LentControl() = nullptr; }

bool FocusLent(const QObject* control) { return control != nullptr && LentControl() == control; }

void NoteValueRefused(QWidget* box)
{
    // A key refused while the focus is lent refused no value the box holds.
    if (box == nullptr || FocusLent(box))
        return;
    if (SelectAllOnFocus* rule = FocusRuleOf(box))
        rule->NoteRefused();
}
