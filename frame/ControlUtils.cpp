#include "ControlUtils.h"

#include "FocusRules.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "RunState.h"
#include "captions.h"
#include "modelstate.h"
#include "numberformat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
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

// Runs every typed character of a numeric box through FilterNumericKey.
class NumericKeyFilter : public QObject {
public:
    NumericKeyFilter(QLineEdit* box, int mode, int maxDigits, std::function<QString()> wanted)
        : QObject(box), m_box(box), m_mode(mode), m_maxDigits(maxDigits), m_wanted(std::move(wanted))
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
        FilterNumericKey(m_box, key, m_mode, m_maxDigits, m_wanted);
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
    std::function<QString()> m_wanted;  // the values the box takes; null: those above 0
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

qint16 FloorToInt16(double value)
{
    const double whole = std::floor(value);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(whole);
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

void FilterNumericKey(QLineEdit* box, QChar& key, int mode, int maxDigits, const std::function<QString()>& wanted)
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
    if (!verdict.Refusal.isEmpty()) {
        // A key refused changes nothing: the box comes back from the warning as the user left it.
        const FocusLentToWarning lent(box);
        WarnInvalidValue(box->window(), verdict.Refusal, box, wanted ? wanted() : QString());
    }
}

void InstallNumericBoxHandlers(QLineEdit* box, int mode, int maxDigits, std::function<QString()> caption,
                               std::function<QString()> wanted)
{
    box->installEventFilter(new NumericKeyFilter(box, mode, maxDigits, wanted));
    box->installEventFilter(new NumberOnLeave(box, std::move(caption), std::move(wanted)));
    // The focus rule goes in front of both, since Qt asks the filter installed last first. It
    // must see each key before the key filter takes it: the other decimal mark is typed as the
    // separator by the filter, which then takes the key, and the rule would count that cursor
    // move as the program's and select the box ("1.5" typed key by key would give 5). And it
    // must see the box left before the refusal takes that event. The box keeps one rule, a
    // rule of free text given to it before becoming this one (InstallNumberBoxSelectAllOnFocus).
    InstallNumberBoxSelectAllOnFocus(box);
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
    // The box is given back selected, by whatever road its focus comes back: the value typed next
    // replaces what was refused.
    NoteValueRefused(box);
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

void FillList(QComboBox* list, const QStringList& items)
{
    if (list == nullptr)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
}
