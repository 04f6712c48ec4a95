#pragma once
// Helpers of the parameter pages' window routines: finding controls, selecting list entries
// and options as a click would, enabling boxes and showing frames by the field map.

#include "pagefields.h"

#include <QString>

class frmSPACE;
class QComboBox;

/// The main window; the page routines run only while it exists.
frmSPACE* PagesForm();

/// The page records of the model state, with the dissolution mechanism as its check box
/// shows it (only the store reads that box into the case).
PageRecords CurrentPageRecords(const frmSPACE& form);

/// Selects entry `index` of `list`, or the nearest one when the list is shorter, with its
/// signals blocked; an empty list selects nothing.
void SelectListEntry(QComboBox* list, int index);
/// Selects member `index` of option group `base` (the nearest member when out of range) and
/// runs the group's handler, also when it was already selected.
void SelectOptionOf(frmSPACE& form, const QString& base, int index);
/// Selects entry `index` of choice list `name` and runs its handler.
void SelectChoiceOf(frmSPACE& form, const QString& name, int index);
/// Turns tab control `name` to `index`; its handler runs also when the tab was already selected.
void TurnTab(frmSPACE& form, const QString& name, int index);

/// Enables the boxes (and their unit lists) that choice `by` governs on page `page`, and shows
/// its frames and pictures, by `records`.
void ApplySwitch(frmSPACE& form, int page, Switch by, const PageRecords& records);
