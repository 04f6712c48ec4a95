// The data pages of a data-analysis case on the main window: their one-time set-up, the
// set-up by data type, gathering their inputs, the refresh of a chosen tab, and the commands
// of the steady-state regression, the in vitro parameters, the AUC and the deconvolution.
#pragma once

#include <QString>
#include <QtGlobal>

class DataSheet;
struct ModelState;
class TextTableModel;

/// Once at the window's load: the grids get their models and every data-page control its
/// handler.
void InitDataPages();

/// The data set grids (set 0, or 1 the stripped skin) and the Calculated Data grid, or null
/// before InitDataPages.
DataSheet* DataSheetOf(int set);
TextTableModel* CalculatedDataTable();

/// Set-up of the pages for the state's data type: tabs, title, frames, grids and boxes.
void SetupSkinPermeationDataPages();
void SetupMatrixReleaseDataPages();
void SetupPharmacokineticDataPages();
void SetupSkinDistributionDataPages();
void SetupPharmacodynamicDataPages();
/// The set-up of the state's DataType (1 to 5); another type does nothing.
void SetupDataPages();

/// The route of the pharmacokinetic data chosen (0 transdermal, 1 i.v. bolus, 2 i.v. infusion,
/// 3 oral) taken into the model state (SetPkRoute), with the engine forming the cumulative AUC
/// of the transdermal route.
void ChoosePkRoute(qint16 route);

/// A case read from a file, before it is shown: transdermal pharmacokinetic data get the
/// cumulative AUC the engine forms for them (FormReadPkAuc); any other case is left as read.
/// True when the areas the case holds changed; why they could not be formed goes to `unformed`.
bool FormReadCaseAuc(ModelState& state, QString* unformed = nullptr);

/// Reads every input of the data pages into the model state before the case is saved; when
/// the pages were last set up for another case, nothing is read and the state keeps its own.
/// False, with the reason in `message`, when a grid holds a row that cannot be read; false with
/// an empty `message` when a box beside the data holds no number, which the user has been told
/// of, naming the box, on its page. The state is then unchanged.
bool CollectAnalysisInputs(QString& message);

/// CollectAnalysisInputs into `state` (a copy of the model state) without changing the pages:
/// what a save of the case shown would store, as the question about changed cases compares it.
bool ReadAnalysisCaseShown(ModelState& state, QString& message);

/// Gathers the inputs of the data pages (CollectAnalysisInputs) and writes the print copies of
/// the data sets from their grids, so a print shows what the pages show now, typed edits
/// included. False, with the reason in `message`, when a grid cannot be read.
bool WriteObservedPrintCopies(QString& message);

/// Before data tab `tab` is shown: reads the data sheets whose data it shows (a Data Sheet tab
/// shows none). -1 when they were read; else the tab of the first sheet that could not be read,
/// whose message, naming the point, has been told.
int ReadSheetsShownOnTab(int tab);

/// Refresh of data tab `tab` of the state's data type after `previousTab` was left: a Graph
/// tab reads its grids back, rewrites the working model file and shows its analysis; the
/// Calculated Data tab shows the results. Pharmacokinetics sets `fitCurveShown` to 1 when it
/// shows a compartment fit; `logPlot` is the "Log Plot" box.
void RefreshSkinPermeationTab(qint16& previousTab, qint16& tab);
void RefreshMatrixReleaseTab(qint16& previousTab, qint16& tab);
void RefreshPharmacokineticsTab(qint16& previousTab, qint16& tab, qint16& fitCurveShown, qint16& logPlot);
void RefreshSkinDistributionTab(qint16& previousTab, qint16& tab, qint16& logPlot);
void RefreshPharmacodynamicsTab(qint16& previousTab, qint16& tab);

/// After a resize: redraws the previews of the data pages, fitted curves and results
/// included, from the model state alone (no grid is read, no file written, no analysis run).
void RedrawDataPreviews();
