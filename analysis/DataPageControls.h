// What the data-page handlers share: the main window's controls by name, the working model
// file, the engine's analysis exports, and the services of the graph, result and parameter
// subsystems the pages call.
#pragma once

#include "analysisruns.h"

#include "MainForm.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;

namespace datapages {

MainForm& Form();
template <class T = QWidget> QList<T*> Array(const QString& base) { return Form().ControlArray<T>(base); }
inline QString At(const QString& base, int index) { return MainForm::ElementName(base, index); }

// True once the current case's controls are filled; the data-page events wait for it.
bool CaseIsShown();
// The decimal separator of the screen texts.
QChar Separator();
// Tells a refusal or failure in a "PERM-SIM" box with the exclamation icon; an empty text
// tells nothing.
void Warn(const QString& message);
// Writes the current case to the working model file; a failure is told.
void WriteWorkingModelFile();
// The number box `name` holds, as a save reads it into the case; 0 without the box, empty when
// its text is no number it can hold (ReadTextBoxDouble).
std::optional<double> ReadBox(const QString& name);

// The number in box `name`: `stored` while the box still shows it as `shown`, so a value the
// box shows rounded keeps every digit through a save, else the number typed (0 for none). A
// text that is no number leaves `stored` as it is: the roads that gather a case refuse such a
// box before they read it (RefuseUnreadableAnalysisBox).
double ReadKeptBox(const QString& name, double stored, const QString& shown);
// Refuses the first of `boxes` whose text is no number it can hold, on its data page and naming
// it, as a box left so is refused; true when one was refused, false when every box holds a
// number. The commands that read the boxes ask it first, so none runs on a value kept for a
// box that shows another text.
bool RefuseUnreadableAnalysisBox(const QList<QLineEdit*>& boxes);

// Reads into `s` the inputs beside the data of the analysis of its data type (the thicknesses,
// fluxes and lag times of the in vitro parameters, the settings of a fit, the input function
// and doses of the deconvolution). In vitro parameters, a fit or a deconvolution's table of
// other inputs goes from `s`, as for data never analysed, so that none stands beside inputs it
// was not made from; true when the inputs changed. Other data types read nothing.
bool ReadAnalysisInputs(ModelState& s);
// The user changed an input of the current case's in vitro parameters, fit or deconvolution:
// the case takes the inputs the pages show, and a result of others goes from the case and from
// the page.
void AnalysisInputChanged();

// The engine's analysis exports.
EngineCall RegressionCall(qint16 set);
EngineCall SurfaceProfileCall();
EngineCall AucCall();
EngineCall DeconvolutionCall();

// Reads data set `set` (0, or 1 the stripped skin) from its grids into the model state, as
// the Graph page does when it is shown, so an analysis works on the data the sheet shows now;
// new data bring the surface-concentration course of in vitro permeation and the cumulative
// AUC of transdermal data in step and empty what was analysed from the old ones (regression
// windows, a fit, the deconvolution's table; see ForgetRegression); `changed`, when given,
// tells whether the data read differ from those the state held. False after telling why a
// grid cannot be read; the state then keeps the data last read.
bool ReadDataSheet(int set, bool* changed = nullptr);
// ReadDataSheet of every data set the grids show, for a page that shows analyses of them; the
// working model file is written when the data changed. False after telling why a grid cannot be
// read.
bool ReadDataSheets();

// The steady-state regression of data set `set`: its graph and its list with the remembered
// window chosen and drawn. `applyPick` puts the window's flux and lag time in the analysis
// boxes, as the user's pick in the list does (a new regression); showing the page leaves the
// boxes and the results calculated from them as they are.
void ShowRegressionList(qint16 set, bool applyPick);
// The data of set `set` changed on the sheet: its regression windows go from `s` and the list.
// The flux and lag time that a window put in the Analysis boxes go with them, and so do the
// parameters calculated from those boxes; a flux or lag time the user typed over the window's
// is the user's own value, not a result of the data, and stays with the parameters calculated
// from it.
void ForgetRegression(ModelState& s, qint16 set);
// The points per window of data set `set` in its label and up-down, kept within the up-down's
// range of 2 to all `points` of the set.
void ShowPointCount(qint16 set, int count, int points);
void InitRegressionHandlers();
// @brief The Analysis boxes of the in vitro calculation of `s` by its layers (txt4E0 for one,
// txt4E1 for two), the labels of the parameters calculated from them, and the fields of `s`
// that keep both, in box and label order; all empty for other layers.
struct InVitroFields {
    QString Boxes;
    QString Results;
    std::vector<double*> Inputs;
    std::vector<double*> Estimates;
};
InVitroFields InVitroFieldsOf(ModelState& s);
// The AUC interval and the deconvolution: its inputs from their boxes into FitCoef (0..7).
void ReadDeconvolutionInputs(ModelState& s);
void ShowDeconvolutionTable();
void InitPkAnalysisHandlers();

// The Calculated Data grid: headers and rows, with the point numbers as row headings or
// without.
void ShowCalculatedTable(const QStringList& headers, const QList<QStringList>& rows, bool pointHeadings);

// The curve fits: the engine's fit, the settings of each frame read into `s`, the results
// shown from the model state, and the fitted-data grid of the state's data type.
EngineCall CurveFitCall();
void ReadMatrixReleaseSettings(ModelState& s);
void ReadCompartmentFitSettings(ModelState& s);
void ReadFickFitSettings(ModelState& s);
// Raises the skin thickness of the Fick fit to the deepest observation and shows it in its
// box; a thickness the user typed into the box is not replaced without telling them. True
// when it raised the thickness.
bool RaiseSkinThicknessToData();
// The observed data with the case's fit: its curve and result labels, or empty labels when
// the case holds no fit.
void ShowMatrixReleaseResult();
void ShowFickFitResult(qint16 logPlot);
// The observed concentrations and, with `curveFlag` 1, the fit's curve and report, or an
// empty report when the case holds no fit.
void ShowCompartmentFitReport(qint16 curveFlag, qint16 logPlot);
void ShowFittedDataTable();
void InitCurveFitHandlers();

// Services of the graph, result and parameter subsystems: the previews of the data pages,
// the AUC of the chosen interval, and the in vitro calculation (layers 1 one layer, 0 two).
void DrawDataPreview(qint16 code, qint16 arg = 0, double yMax = 0, double yMin = 0);
void DrawFractionAbsorbedPreview();
void ShowAucOfRange();
// The note texts of the current case's graphs, from the model state.
void PrepareGraphNotes();
// The in vitro parameters from the Analysis boxes (CalculateInVitroParameters); false when
// they were refused or could not be estimated.
bool CalculateInVitro(qint16 layers);

}  // namespace datapages
