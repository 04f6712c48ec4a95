// The result pages of a simulation case on the main window: the input-parameter list (tab 0),
// the time-course grid and its display units (tab 1), the Tmax, Cmax and AUC grid (tab 3),
// the drug distribution table (tab 4), the distribution graph choices (tab 5), the effect grid
// (tab 6) and the pharmacodynamics graph axes (tab 7); and the AUC of the pharmacokinetic data
// page. Every routine acts on the one main window and on Model(); without the window they only
// update the model state and the grid models.
#pragma once

#include <QtGlobal>

// Puts the grid models behind msg0S, msg1S, msg3S, msg4S and msg6S and the time list behind
// cbo3S(0) and (1), connects the handlers of the result pages' lists and Replace button, and
// makes the result grids and preview pictures Edit targets. Once, when the window loads.
void ConnectResultPageControls();

// Tab 0: rebuilds msg0S from the model state (the whole list, however long) and shows
// CaseComment in txt0S.
void ShowParameterList();

// Tab 1: selects the case's display units in cbo1S(0) and (1).
void SetupCalculatedDataUnits();
// Rebuilds msg1S in the display units AmountUnit and BloodConcUnit.
void ShowTimeCourseTable();
// A new display unit in cbo1S(index): stores it, redraws the grids and previews that show it
// and rewrites the working model file. Nothing while CaseShown is 0.
void cbo1S_Click(int index);

// Tab 3: lays out msg3S for the case's drugs, fills the AUC range lists and sets the range to
// the whole run (FillAucRangeLists).
void SetupAucTable();
// The range lists offer every output time; the range becomes the whole run and msg3S shows it.
// The run calls it with its new output times.
void FillAucRangeLists();
// Writes the headings and the Tmax, Cmax and AUC cells of msg3S.
void ShowPeakAucTable();
// A range list's selection: AucRange(index) becomes the selected entry.
void cbo3S_Click(int index);
// The AUC of the observed mean curve over AucRange on the pharmacokinetic data page (lbl1E2 and
// its unit label lbl1E22(0)); a start after the end is lowered to the end, and the page's range
// lists cbo1E2(0) and (1) are made to show the range. Data without an area (the engine's mark
// of times out of order) leave lbl1E2 empty.
void ShowObservedAuc();

// Tab 4: the drug list cbo4S(0) for the case's drugs, drug A and the case's units selected.
void SetupSkinDistributionTable();
// Rebuilds msg4S for `drug` (0 A, 1 B, 2 C) in DistributionTransposed, DepthUnit and SkinConcUnit.
void ShowDistributionTable(qint16 drug);
// After a run: the table of the drug that the drug list shows.
void ShowDistributionTableAfterRun();
void cbo4S_Click(int index);
// Replace: swaps the table's rows and columns.
void cmd4S_Click();

// Tab 5: the layer and drug lists of the distribution graph, first entries chosen.
void SetupDistributionGraphLists();
void cbo5S_Click(int index);

// Tab 6: rebuilds msg6S; run after ShowTimeCourseTable.
void ShowEffectTable();

// Tab 7: the axis lists of the pharmacodynamics graph, first entries chosen.
void SetupPdGraphAxes();
void cbo7S_Click(int index);
