#pragma once
// Helpers of the parameter pages' window routines: finding controls, selecting list entries
// and options as a click would, enabling boxes and showing frames by the field map.

#include "pagefields.h"

#include <QColor>
#include <QString>

#include <vector>

class FlexGrid;
class MainForm;
class QComboBox;
class QLineEdit;
class QKeyEvent;
class QTableWidget;
class QTableWidgetItem;

/// The main window; the page routines run only while it exists.
MainForm* PagesForm();

/// The page records of the model state, with the dissolution mechanism as its check box
/// shows it (only the store reads that box into the case).
PageRecords CurrentPageRecords(const MainForm& form);

/// Selects entry `index` of `list`, or the nearest one when the list is shorter, with its
/// signals blocked; an empty list selects nothing.
void SelectListEntry(QComboBox* list, int index);
/// Selects member `index` of option group `base` (the nearest member when out of range) and
/// runs the group's handler, also when it was already selected.
void SelectOptionOf(MainForm& form, const QString& base, int index);
/// Selects entry `index` of choice list `name` and runs its handler.
void SelectChoiceOf(MainForm& form, const QString& name, int index);
/// Fills the effective-drug list of page 9 with the drugs the case forms and selects the stored
/// effective drug, or the nearest drug in the list when the case no longer forms it.
void RefillEffectiveDrugList(MainForm& form);
/// Turns tab control `name` to `index`; its handler runs also when the tab was already selected.
void TurnTab(MainForm& form, const QString& name, int index);

/// Enables the boxes (and their unit lists) that choice `by` governs on page `page`, and shows
/// its frames and pictures, by `records`.
void ApplySwitch(MainForm& form, int page, Switch by, const PageRecords& records);

/// The labels lbl2P(i) of the boxes of the skin's bottom, whose captions follow the condition
/// (MainForm::DermalDistanceCaption).
inline constexpr int kDermalDistanceLabels[] = {1, 2};

/// The caption of parameter tab `page` (0..9) without its access key ("Skin Structure").
QString PageCaption(const MainForm& form, int page);
/// The caption that names box `box` on its page ("Thickness of Matrix", "V1 (Drug B)"): its
/// label's text without access key and colon; the box's name when it has no label.
QString PageBoxCaption(const MainForm& form, const QString& box);

/// The text of a box or label with the exact value it was last shown with.
BoxEntry ShownEntryOf(const QObject* control, const QString& text);
/// Keeps the exact value and text of `entry` with `control`; the control's text is not set.
void KeepShownEntry(QObject* control, const BoxEntry& entry);
/// Writes `entry` into `box`, the exact value first, so that the box's change handler already
/// reads the new value.
void ShowBoxEntry(QLineEdit* box, const BoxEntry& entry);
/// The text of a grid cell with the exact value it was last shown with (empty for no cell).
BoxEntry CellEntryOf(const QTableWidgetItem* cell);
/// Writes `entry` into `cell`: its text and the exact value it stands for.
void SetCellEntry(QTableWidgetItem* cell, const BoxEntry& entry);

/// The rows 1.. of the schedule grid, columns 0..4.
std::vector<std::vector<BoxEntry>> ReadScheduleRows(const FlexGrid* grid);
/// Fills the schedule grid: the heading in time unit `timeUnit` and one row per dose.
void WriteScheduleRows(FlexGrid* grid, const std::vector<std::vector<BoxEntry>>& rows, int timeUnit);

/// Paints the Cs box of page 3 yellow when its value follows a time profile, else white.
void MarkSurfaceConcBox(MainForm& form, bool marked);

/// The grid cell being typed into is yellow; a cell that is left is white again.
inline const QColor kEditedCellColour(255, 255, 0);
inline const QColor kLeftCellColour(Qt::white);

/// What a key pressed in a grid did.
enum class GridKey {
    Pass,      // not a key for the cell (navigation, shortcuts, Escape with no edit): the grid or
               // its window handles it
    Consumed,  // taken: the cell's text is unchanged (a refused key has been told), or it was
               // emptied by Delete
    Typed,     // the current cell's text changed: a character appended or removed, or the value
               // before the edit given back
};
/// Key-by-key editing of the current cell of `grid`, counted in `keyCount`: printable keys
/// are typed by TypeIntoCell, a refused one told in the invalid-value warning; Backspace
/// removes the last character and Delete empties the cell. Enter ends the edit and moves to
/// the cell below, when there is one; Escape gives back the entry the cell had before its
/// edit began. A cell that is not `cellEditable` takes no key.
GridKey KeyIntoCurrentCell(QTableWidget* grid, const QKeyEvent* event, qint16& keyCount, bool cellEditable);
/// Ends any edit of a cell of `grid` (the current cell was left, the grid filled anew): the
/// next key typed replaces the cell's value, and Escape has nothing to give back.
void StartCellAfresh(QTableWidget* grid, qint16& keyCount);
