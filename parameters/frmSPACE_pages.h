#pragma once
// The ten parameter pages on the main window: showing the case on them, storing them into the
// case, validating them, setting them up for the model choice and the handlers of their
// controls. Everything acts on the one main window, MainWindow().

#include "pagefields.h"

class MainForm;
class QComboBox;
class QLineEdit;

/// Connects the handlers of every page control of `form`: the change, focus and key handlers
/// of the boxes, the choice handlers and the three tab handlers. Runs once, when the window is
/// designed.
void ConnectParameterPages(MainForm* form);

/// The controls of the pages as page values (the decimal separator is the program's).
PageValues ReadPageValues(const MainForm& form);
/// Writes page values into the controls in field-map order; a choice runs its handler as a
/// click would, also when it was already selected. A stored index outside its list or group
/// selects the nearest entry.
void WritePageValues(MainForm& form, const PageValues& values);

/// Gives the boxes that a choice on the pages took into use their defaults where they still
/// show the 0 the store left for a field not in use (FillFieldsTakenIntoUse); `before` holds
/// the page records before the choice. The case takes the values with their units; a box the
/// user typed into keeps its text. Nothing happens while the pages are being written.
void ShowFieldsTakenIntoUse(MainForm& form, const PageRecords& before);

/// What the Open of the file `fileName` tells of the case `state` it opened (RefusedValuesMessage),
/// naming its pages and boxes as `form` will once it shows that case. Empty when there is nothing
/// to tell.
QString OpenedCaseRefusals(const MainForm& form, const ModelState& state, const QString& fileName);

/// Writes the model state into the pages. A data-analysis case leaves them as they were.
void ShowParametersOnPages();
/// Stores the pages into the model state. False when a box or schedule cell does not hold a
/// number: the user is told which, it gets the focus, and the model state is unchanged.
bool StoreParametersFromPages();

/// Validates page `page` (0..9) and enables "&Next >" exactly when every page in use is valid.
/// True when page `page` is valid. Page 6 derives MetabolismParams.HasDrugC anew.
bool ValidateParameterPage(int page);
/// Validates every page in use (page 6 always, for drug C) and sets "&Next >"; true when all
/// are valid.
bool ValidateParameterPages();
/// True when every page in use is valid, judged with the drug C the metabolism page holds;
/// changes nothing.
bool ParameterPagesValid();

/// Enables the tabs of the pages and metabolite sub-pages that `records` use and disables the
/// others: at the parameter step's start and whenever a choice on the pages changes their use.
void EnablePagesInUse(MainForm& form, const PageRecords& records);

// Page set-up for the model choice, one routine per page with variants.
void SetupFormulationPage();
void SetupSkinStructurePage();
void SetupSkinPermeationPage();
void SetupSkinBindingPage();
void SetupSkinMetabolismPage();
void SetupMetabolitesPage();
void SetupIontophoresisPage();
void SetupPharmacodynamicsPage();

// Tab handlers: the page or sub-page of the selected tab is the one shown.
void sstP_Click();
void sst6P_Click();
void sst7P_Click();

// Choice handlers; `index` is the member of the option group or list array that was clicked.
void opt2P2_Click(int index);
void opt2P_Click(int index);
void chk1P_Click();
void opt5P_Click(int index);
void opt6P_Click(int index);
void opt6P2_Click(int index);
void opt6P3_Click(int index);
void cbo7P2_Click(int index);
void cbo9P_Click(int index);

void ApplyBindingScheme(qint16 scheme);
void ApplyMetabolismKinetics(qint16 kinetics);
void ApplyMetaboliteBindingScheme(qint16 list);
void ApplyPkPdModelChoice(qint16 list);

// --- Unit conversion (frmSPACE_units.cpp) ---

/// Re-expresses the number in `box`, given in unit `unitIndex` of `kind`, in the unit selected
/// in `unitList`, and writes it back in the kind's form (its change handler runs). On return
/// `unitIndex` is the new unit and `value` the box's exact value in it. False, with nothing
/// changed, when the box's text cannot be read or the value does not fit the new unit.
bool ConvertUnitOnChange(UnitKind kind, qint16& unitIndex, double& value, QLineEdit* box, const QComboBox* unitList);
/// The click handler of every page unit list `list` (cbo1P(0) to cbo8P(2)): every box it governs is converted from the unit
/// its record holds, and the record takes the converted values with the new unit. Nothing
/// happens while the window's CaseShown is 0. A box that cannot be converted is reported; its
/// list then shows the record's unit again.
void ChangeUnitOfList(const QString& list);
/// Connects every unit list of the pages to its handler.
void ConnectUnitLists(MainForm* form);

// --- Application schedule (frmSPACE_schedule.cpp) ---

/// The dose-count change: the grid takes one row per dose, a new last dose is derived from the
/// one before it and the calculation length reaches the last removal. Runs whatever the state
/// of CaseShown.
void lbl0P_Change();
/// The grid side of the dose-count change alone, for showing a case: the calculation length
/// shown stays the one the case holds, even when it ends before the last removal.
void ShowDoseCountRows();
/// The schedule's time unit chosen: ChangeScheduleTimeUnit while CaseShown is 1.
void cbo0P_Click();
/// Re-expresses the schedule grid and the case's times in the unit selected in cbo0P. A cell
/// that is not a number is reported and the list shows the case's unit again.
void ChangeScheduleTimeUnit();
/// Connects the dose-count stepper, the time-unit list and the key-by-key editing of the grid.
void ConnectScheduleGrid(MainForm* form);
