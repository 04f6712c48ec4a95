// Small routines every window uses: opening windows, the numeric key filter and number
// readers of text boxes, preparing and enabling text boxes. The focus rules of the boxes lie in
// FocusRules.h, the grids' Edit commands in GridClipboard.h.
// Country and decimal separator come from Model().UiCountry and Model().DecimalComma.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <Qt>
#include <functional>
#include <limits>
#include <optional>

class QAbstractButton;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QAbstractItemView;
class QObject;
class QWidget;

// Window geometry is given in twips; the screen shows 15 twips per logical pixel.
inline constexpr int kTwipsPerPixel = 15;

// Logical pixels for a length in twips, rounded to the nearest pixel.
constexpr int TwipsToPixels(double twips)
{
    const double pixels = twips / kTwipsPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

// Key-filter modes of FilterNumericKey.
inline constexpr int kRealNumber = 0;
inline constexpr int kWholeNumber = 1;

// --- Windows ---

// Shows `form` modeless under the hourglass; an open form is brought forward instead.
// `caller` is the opening window; it is not used. Nothing while a simulation runs.
void ShowForm(QWidget* caller, QWidget* form);
// Moves top-level window `window` so that its frame lies on the available area of its screen
// (the main window's screen while it has none of its own), as far as its size allows; a window
// larger than the area keeps its top-left corner there. A window not yet shown is counted
// with the main window's frame.
void KeepWithinScreen(QWidget* window);

// Puts `form` at the top of the window order and activates it; null does nothing.
void BringFormToFront(QWidget* form);

// Moves the focus from `control` to the next control of its window, as Tab does.
void MoveFocusToNextControl(QWidget* control);

// --- Lists and text boxes ---

// Empties and fills a list and leaves it without a selected position, so no handler runs.
void FillList(QComboBox* list, const QStringList& items);

// Selects the whole text of the box.
void SelectAllText(QLineEdit* box);
void SelectAllText(QPlainTextEdit* box);

// Filters `key` typed into `box` with the program's decimal separator (TypeNumberKey in
// numberformat.h): kRealNumber takes a number not below 0, either decimal mark standing for
// the separator; kWholeNumber takes digits only, at most `maxDigits` of them (0: no limit).
// On return `key` is the character to insert, or QChar() when none: a refused key is told in
// the invalid-value warning, whose text quotes what the box would have held and asks for the
// values `wanted` gives (by default those above 0; see WarnInvalidValue), and the box comes back
// from it as the user left it (FocusLentToWarning); Enter moves the focus to the next control.
// Backspace and Tab pass as they are.
void FilterNumericKey(QLineEdit* box, QChar& key, int mode, int maxDigits = 0,
                      const std::function<QString()>& wanted = {});

// Makes `box` a numeric box: typed characters pass FilterNumericKey in `mode` (shortcuts
// with Ctrl pass unfiltered), the whole text is selected when the box is entered, and it comes
// back from a menu or with its window as the user left it (InstallNumberBoxSelectAllOnFocus: the
// box's one focus rule, whether or not InstallSelectAllOnFocus is called on it as well, before or
// after), and a text that is no number (IsNumberText: "1e" on the way to "1e4", "-", "12abc") is
// refused when the user leaves the box: the invalid-value warning names the box by `caption` (by
// default by the label whose buddy it is), asks for the values `wanted` gives (by default those
// above 0; see WarnInvalidValue) and the focus goes back into it, the text refused selected. A key
// refused as it is typed asks for the same values.
void InstallNumericBoxHandlers(QLineEdit* box, int mode, int maxDigits = 0, std::function<QString()> caption = {},
                               std::function<QString()> wanted = {});

// While `owner` lives, no key that could be an access key (Alt without Ctrl and a letter or
// digit, the key's own character) types into a text, number or list box of the program: one
// whose control is disabled does nothing. Characters of third-level keys reported with Alt or
// Ctrl+Alt ("@" of AltGr+Q) still type.
void KeepAltKeysOutOfBoxes(QObject* owner);

// While `owner` lives, a command given by a shortcut or an access key, or by a click on a
// button or tab that takes no focus (a toolbar's, a case tab, a page tab), first has the control
// with the focus do what leaving it does: it is left and entered again with a menu's focus
// reason, as when a menu opens over it, so a box compares what was typed into it and a grid
// checks the text typed into its cell, and the focus stays in it as it was (IsMenuFocusReason).
// When the control shows a message while it is left (a value refused), the command does not
// run, as a click that leaves it is lost under the message. Menus opened from the menu bar leave
// the control themselves.
void LeaveBoxBeforeKeyCommands(QObject* owner);

// Makes `group` one exclusive group of options and one Tab stop: Tab lands on the chosen
// option (on the first while none is chosen), and the arrow keys move between the options.
void MakeOptionGroupOneTabStop(const QList<QAbstractButton*>& group);
// Puts `controls` one after the other in the Tab order of their window; a hidden or disabled
// control is passed over when Tab is pressed.
void SetTabOrder(const QList<QWidget*>& controls);

// The first number box (InstallNumericBoxHandlers) among `boxes` that the user can type into
// (enabled and editable) and whose text is no number it can hold (ReadTextBoxDouble empty); null
// when every one holds one. Boxes on pages not shown count too: a case is read from all of them.
QLineEdit* UnreadableNumberBox(const QList<QLineEdit*>& boxes);
// Refuses `box` as leaving it refuses a text that is no number: the invalid-value warning that
// names the box, then the focus back in it.
void RefuseUnreadableNumberBox(QLineEdit* box);

// The program's decimal separator: "," when Model().DecimalComma is 1, else ".". Numeric
// boxes accept it and the readers below read with it; ParseLocaleDouble and
// FormatLocaleDouble (numberformat.h) take it for every other screen text.
QChar DecimalSeparator();

// The number the box's text is, read with DecimalSeparator() (ParseLocaleDouble); 0 for an
// empty text. Empty for a text that is no number the box can hold ("1e" on the way to "1e4",
// "1e999"): no reader takes such a text for a value.
std::optional<double> ReadTextBoxDouble(const QLineEdit* box);
// The largest integer not above ReadTextBoxDouble; 0 when that does not fit 16 bits.
qint16 ReadTextBoxInteger(const QLineEdit* box);
// The same two readers for a label's caption.
double ReadLabelDouble(const QLabel* label);
qint16 ReadLabelInteger(const QLabel* label);

// Enabled: enabled, white and editable; not enabled: disabled, button-face coloured and
// read-only.
void SetTextBoxEnabled(QLineEdit* box, bool enabled);
void SetTextBoxEnabled(QPlainTextEdit* box, bool enabled);

// Shows `message` followed by " Enter the valid value (> 0)." as a "PERM-SIM" warning while
// `form` is disabled, then puts the focus into `box`, which comes back selected
// (NoteValueRefused). A box with a bound of its own gives it as `wanted`, which stands for
// "> 0" ("> 0 and ≤ Thickness of Whole Skin = 0.02 cm").
void WarnInvalidValue(QWidget* form, const QString& message, QWidget* box, const QString& wanted = {});

// Sets the alignment, applies DisableImeForJapan and empties the box.
void ResetTextBox(QLineEdit* box, Qt::Alignment alignment);
// Sets the alignment and empties the caption.
void ResetLabel(QLabel* label, Qt::Alignment alignment);

// The text-box and dialog font by country: "MS UI Gothic" 10 pt for "JAPAN", else "Tahoma" 9 pt.
QFont TextBoxFont();

// The text-box font by country: "MS UI Gothic" 10 pt for "JAPAN", else "Tahoma" 9 pt; then
// at most 256 characters and DisableImeForJapan.
void ApplyTextBoxFont(QLineEdit* box);
void ApplyTextBoxFont(QPlainTextEdit* box);

// Switches the input method off for the box when the country is "JAPAN".
void DisableImeForJapan(QWidget* box);
