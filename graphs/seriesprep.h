// The automatic part of the graph settings: the display factors of the axes of each graph
// kind, the maxima over all open cases, and the series of the current case in three steps
// (default styles; what is shown and the axis ranges; the note lines).
//
// Series A, B and C of a case follow its data type: for a simulation drugs A, B and C; for
// observed data the data (A) and the second data set or the fitted curve (B).
#pragma once

#include "graphstate.h"

#include "fileresult.h"

#include <QString>

namespace datakind {
// Data types of a case, as a series' DataKind holds them.
enum DataKind {
    kSimulation = 0,
    kSkinPermeation,
    kMatrixRelease,
    kPharmacokinetics,
    kSkinDistribution,
    kPharmacodynamics
};
}  // namespace datakind

struct ModelState;

/// The top of the fitted curve of a matrix-release case where the graphs draw it (a fit that
/// succeeded), mcg/cm2; 0 for any other case, so an amount axis reaches the curve as well as
/// the data.
double ReleaseFitMaximum(const ModelState& state);

/// True when the pharmacodynamics graph shows a concentration on its X axis (blood or
/// effect-site concentration) or on its Y axis (effect-site concentration). Its
/// concentrations are shown in the blood-concentration unit, as on the blood-concentration
/// graph.
bool PdXAxisIsConcentration(const ModelState& state);
bool PdYAxisIsConcentration(const ModelState& state);
/// The unit of the pharmacologic effect as an axis caption ends in it: the text the case gives
/// the effect's measure, in brackets ("[%]").
QString EffectUnitName(const ModelState& state);

/// Display factor of the X axis of graph kind CurrentGraph: display value = internal value x
/// factor (kind 4: 10^(DepthUnit^2); kind 3 with a concentration: 10^(3 BloodConcUnit - 3);
/// otherwise 1).
double GetXUnitFactor(const ModelState& state);
/// Display factor of the Y axis of graph kind CurrentGraph (kind 3: the blood-concentration
/// factor for a concentration, else 1); 0 for a kind outside 0..4.
double GetYUnitFactor(const ModelState& state);
/// The same two factors for graph kind `kind`, whatever CurrentGraph holds.
double GetXUnitFactor(const ModelState& state, int kind);
double GetYUnitFactor(const ModelState& state, int kind);
/// Inverse of GetXUnitFactor: internal value = typed display value x inverse.
double GetXUnitFactorInverse(const ModelState& state);
/// Inverse of GetYUnitFactor; 0 for a kind outside 0..4.
double GetYUnitFactorInverse(const ModelState& state);

/// Rebuilds `graphs.OverallMaxima` from every open case (CaseNames 1..CaseCount) and fills
/// `graphs.CaseModelPaths`. The current case counts as `state` holds it; every other case as its
/// model file holds it (CaseFileData: read only when this program does not know it already),
/// so `state` is never changed. A case whose file cannot be read adds nothing. Failure: a
/// case's file could not be read for lack of memory (the first such read's message), so the
/// maxima and a graph of the cases would leave that case out.
FileResult CollectCaseMaxima(const ModelState& state, GraphRunState& graphs);

/// Step 0: default names, colours and styles of the current case's series, error bars and
/// note data kind, for each graph kind whose series do not already belong to this case and
/// its data type (so the user's styles survive a tab switch). Step 1: which series, error
/// bars and notes are shown in which graph kind, and the automatic axis ranges. Step 2: the
/// note lines of the current case. Any other step does nothing.
void PrepareGraphSeries(ModelState& state, GraphRunState& graphs, int step);

/// The graph settings a new case starts with, for the serial CurrentCase: its series, error
/// bars and note kinds at their defaults, hidden until step 1 shows them, and no note text.
/// Nothing of the case it was made from (names, styles, what was shown, the note lines of that
/// case's results and analyses) stays.
void SetNewCaseGraphSeries(ModelState& state);

/// Reads the case's graph settings file after giving the case's series, error bars and
/// notes their defaults, so a file that cannot be read leaves this case's defaults, never
/// the styles of the case shown before. False, with the reason in `error`, when the file
/// was not read.
bool ReadCaseGraphSettings(ModelState& state, const QString& path, QString* error = nullptr);
