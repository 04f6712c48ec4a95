// Small routines every window uses: opening windows, the numeric key filter and number
// readers of text boxes, preparing and enabling text boxes, and the grid clipboard commands.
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
// the invalid-value warning, whose text quotes what the box would have held; Enter moves the
// focus to the next control. Backspace and Tab pass as they are.
void FilterNumericKey(QLineEdit* box, QChar& key, int mode, int maxDigits = 0);

// Makes `box` a numeric box: typed characters pass FilterNumericKey in `mode` (shortcuts
// with Ctrl pass unfiltered), the whole text is selected when the box is entered or its window
// comes back (InstallSelectAllOnFocus), and a text that is no number (IsNumberText: "1e" on the
// way to "1e4", "-", "12abc") is refused when the user leaves the box: the invalid-value warning
// names the box by `caption` (by default by the label whose buddy it is), asks for the values
// `wanted` gives (by default those above 0; see WarnInvalidValue) and the focus goes back into it.
void InstallNumericBoxHandlers(QLineEdit* box, int mode, int maxDigits = 0, std::function<QString()> caption = {},
                               std::function<QString()> wanted = {});

// While `owner` lives, no key that could be an access key (Alt without Ctrl and a letter or
// digit, the key's own character) types into a text, number or list box of the program: one
// whose control is disabled does nothing. Characters of third-level keys reported with Alt or
// Ctrl+Alt ("@" of AltGr+Q) still type.
void KeepAltKeysOutOfBoxes(QObject* owner);

// While `owner` lives, a command given by a shortcut or an access key, or by a click on a
// button or tab that takes no focus (a toolbar's, a case tab, a page tab), first has the control
// with the focus do what
// leaving it does: it is left and entered again with a menu's focus reason, as when a menu
// opens over it, so a box compares what was typed into it and a grid checks the text typed into
// its cell, and the focus stays in it as it was (IsMenuFocusReason). When the control shows a
// message while it is left (a value refused), the command does not run, as a click that leaves
// it is lost under the message. Menus opened from the menu bar leave the control themselves.
void LeaveBoxBeforeKeyCommands(QObject* owner);

// True for the focus reasons of a menu, a pop-up one or the menu bar's, which the step before a
// command given by a key or a toolbar button (LeaveBoxBeforeKeyCommands) gives too. A control
// loses the focus for such a reason only while the menu or the command has it, and gets it back
// as it was: it keeps its text, cursor and selection, the edit of a cell and a grid's count of
// the keys typed into it, and stays the target of the Edit commands. Only a control the user
// enters (Tab, the mouse, an access key, the program putting the user back into it) starts anew,
// and a box whose text the program set meanwhile (InstallSelectAllOnFocus) is selected.
bool IsMenuFocusReason(Qt::FocusReason reason);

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

// Calls `done` once the user's edit of `box` is whole: when the box is left or Enter is
// pressed after typing into it, and at once for an edit made while it has no focus (a paste
// through a menu, values an import pastes), which leaving the box then ends no more. Its window
// left for another (a message, a dialog, another program) ends no edit: the edit is ended, with
// the text as it then stands, when the box is next left by any other road. The keys on the way
// to a number (8 and 80 of 800) call nothing, so that a value typed again key by key is found
// equal to the one it replaced; nor does a text that is no number (IsNumberText), such as "1e" on
// the way to "1e4". Text the program sets (setText, which leaves the box unmodified) calls
// nothing, nor does leaving the box after it.
void InstallEditDoneHandler(QLineEdit* box, const std::function<void()>& done);

// Makes `box` a box of free text (a comment, a file name, a label): its whole text is selected
// when the user enters it (Tab, the mouse, an access key). It keeps its cursor and selection when
// it gets the focus back from a menu (IsMenuFocusReason) or with its window (the window come back
// from another program, a message or question answered, a dialog closed). A number box
// (InstallNumericBoxHandlers) is selected when the focus comes back with its window too, but for
// the box of a command that opened a window or dialog (Save As, Print, Open given up, a
// calculator closed), which its closing hands back as it was. Either is selected when the program
// sets its text (setText, clear) while the user is in it (a value a command given in it worked
// out) or while a menu or its window had the focus (a value an aid wrote): what is typed next
// replaces the value written. The user's own edits (typing, a paste, a cut or an undo by key or
// by the box's own menu) leave the cursor where they leave it.
void InstallSelectAllOnFocus(QLineEdit* box);
void InstallSelectAllOnFocus(QPlainTextEdit* box);

// Tells that the command being given opens a window of another program (a help page in the web
// browser): a box the command was given in is handed back as it was once its window comes back,
// as after a window of the program's own.
void NoteCommandOpensWindow();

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
// `form` is disabled, then puts the focus into `box`. A box with a bound of its own gives it as
// `wanted`, which stands for "> 0" ("> 0 and ≤ Thickness of Whole Skin = 0.02 cm").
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

// --- Grid clipboard ---

// True when the clipboard holds plain text that is not empty.
bool ClipboardHasText();

// The Edit commands work on any item view. A cell is a heading when it cannot be selected;
// the commands never change headings. A model that must take a block of cells whole (or
// refuse it, say because a text is not a number) offers the invokable method
//     QString SetTextBlock(int top, int left, const QList<QStringList>& cells)
// returning the reason of a refusal, or an empty text when it took the block; the commands
// then hand it whole blocks (Cut and Clear All as blocks of empty texts) and show a refusal
// in a "PERM-SIM" message box. Other models are written cell by cell (a read-only model
// keeps its cells). Rows and columns are those of the view's model.

// The cells from row `top`, column `left` to row `bottom`, column `right` as text: cells
// separated by tabs, rows by line feeds, no line end after the last row. When the block is the
// whole table, headers the model gives under kCopiedHeadingRole (gridroles.h) lead: one before
// the cells of each row, and a row of them above the cells; any other block is its cells alone.
QString GridBlockText(const QAbstractItemView* grid, int top, int left, int bottom, int right);

// The Edit commands act on the selected block, or on the current cell when nothing is
// selected.

// Edit > Cut: the selected block goes to the clipboard and its cells are emptied.
void CutGridSelection(QAbstractItemView* grid);

// Edit > Copy: `copySource` 0 puts the selected block of `grid` on the clipboard as text,
// 1 puts the picture of `picture`; any other value leaves the clipboard empty.
void CopySelection(qint16 copySource, QAbstractItemView* grid, QWidget* picture);

// The rows and cells of a pasted text. Rows end with CR LF, LF or CR; one line end at the
// very end adds no row. Only the cells within the first `maxRows` rows and `maxColumns`
// columns are split; of the text past them only the first cell that is not blank is kept (cut
// short), one place past the limits (after the last column of its row, or in a row after the
// last), so that a grid can refuse a text that does not fit without the whole of it ever being
// split. At most maxRows x maxColumns + 1 cells result.
struct PasteBlock {
    int Rows = 0;
    int Columns = 0;           // cells of the longest row
    QList<QStringList> Cells;  // Rows rows of 1..Columns cells each
};
PasteBlock SplitPasteText(const QString& text, int maxRows = std::numeric_limits<int>::max(),
                          int maxColumns = std::numeric_limits<int>::max());

// Edit > Paste: the clipboard text fills `grid` from the top-left cell of the selection (or
// the current cell) on, as far as the grid reaches; cells the text does not reach keep their
// contents; the pasted block is left selected. An empty clipboard pastes nothing.
void PasteIntoGrid(QAbstractItemView* grid);

// Edit > Clear All: empties every cell of the grid but its headings.
void ClearGridBody(QAbstractItemView* grid);
