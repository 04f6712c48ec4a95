// The rules of the focus in text boxes: a box entered is selected, one given back from a menu or
// with its window is handed back as the user left it, a number box as a box of free text, a box
// the program wrote while the user was away or in it, or whose value it refused, is selected,
// and the end of the user's edit of a box. The boxes these rules serve are those the windows
// make with InstallNumericBoxHandlers (ControlUtils.h) and InstallSelectAllOnFocus.
#pragma once

#include <Qt>
#include <functional>

class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

// True for the focus reasons of a menu, a pop-up one or the menu bar's, which the step before a
// command given by a key or a toolbar button (LeaveBoxBeforeKeyCommands) gives too. A control
// loses the focus for such a reason only while the menu or the command has it, and gets it back
// as it was: it keeps its text, cursor and selection, the edit of a cell and a grid's count of
// the keys typed into it, and stays the target of the Edit commands. Only a control the user
// enters (Tab, the mouse, an access key, the program putting the user back into it) starts anew,
// and a box whose text the program set meanwhile (InstallSelectAllOnFocus) is selected.
bool IsMenuFocusReason(Qt::FocusReason reason);

// True while the context menu of `box` itself is open (its Cut, Copy and Paste): the box loses
// the focus to it, but is not left.
bool OwnMenuOpen(const QObject* box);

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
// it gets the focus back from a menu or the menu bar (IsMenuFocusReason), by the mouse or by the
// keys (an access key, Alt alone), or with its window (the window come back from another window
// of the program or of another program, a message or question answered, a dialog closed). Qt
// itself drops the selection of a box of one line that loses the focus to the menu bar; that is
// no write of the program's, and the box comes back with the selection the user left. A number
// box (InstallNumericBoxHandlers) comes back so too. It is selected when it gets the focus as
// its window comes to the front without having lost the focus with it (a dialog shown with the
// focus in it). Either is selected when the program refused its value (NoteValueRefused), or
// sets its text (setText, clear) while the user is in it (a value a command given in it worked
// out) or while a menu or its window had the focus (a value an aid wrote): what is typed next
// replaces the value refused or written. The text it already held written again counts as well:
// a box comes back as it was only when its text, cursor and selection are all as they were when
// it lost the focus, and one the user is in is selected when anything but the user's own keys,
// mouse, input method, drop or context menu moves its cursor or selection. The user's own edits
// (typing, a paste, a cut or an undo by key or by the box's own menu) leave the cursor where they
// leave it.
// A box has one focus rule: on a number box this leaves the number box's rule as it is.
void InstallSelectAllOnFocus(QLineEdit* box);
void InstallSelectAllOnFocus(QPlainTextEdit* box);

// The focus rules of a number box, which InstallNumericBoxHandlers (ControlUtils.h) installs
// with its key filter and its refusal: as InstallSelectAllOnFocus, and the box is selected as well
// when it gets the focus with its window come to the front without having lost it then. A rule of
// free text the box was given before becomes the number box's, so the box keeps one rule; that
// rule is put in front of every event filter the box has, as InstallNumericBoxHandlers needs it.
void InstallNumberBoxSelectAllOnFocus(QLineEdit* box);

// While it lives, the focus `control` loses is lent to a warning, not left: the warning of a key
// refused in it disables the window, which takes the focus from the control. The control gets
// the focus back as the user left it, by whatever road it comes (the program putting it back,
// the window active again): a box with its text, cursor and selection, the selection Qt dropped
// as it lost the focus put back, and its edit going on (InstallEditDoneHandler ends none); a
// grid's cell with its typing going on (FocusLent). A box the program wrote meanwhile is
// selected, as ever.
class FocusLentToWarning {
public:
    explicit FocusLentToWarning(QWidget* control);
    ~FocusLentToWarning();
    FocusLentToWarning(const FocusLentToWarning&) = delete;
    FocusLentToWarning& operator=(const FocusLentToWarning&) = delete;
};

// True while the focus of `control` is lent to a warning (FocusLentToWarning): the control's own
// focus handlers take it losing the focus then as lent, not left.
bool FocusLent(const QObject* control);

// Tells the focus rule of `box` (InstallSelectAllOnFocus) that the program has refused the value
// it holds (the invalid-value warning): the box is selected when the focus comes back to it, by
// whatever road, so that the value typed next replaces the one refused. A key refused while the
// box's focus is lent to the warning (FocusLentToWarning) refuses no value it holds: the box
// comes back as the user left it.
void NoteValueRefused(QWidget* box);
