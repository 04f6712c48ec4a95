// The open cases as the graph renderers draw them: every case's series, maxima and observed
// data from its model file (the depth profiles are left out: the skin profile graph draws the
// case shown alone) and its styles from its graph settings file, in tab order. The model state
// itself is never changed by a walk over the cases.
#pragma once

#include "graphstate.h"

#include "fileresult.h"
#include "modelstate.h"

#include <QStringList>

#include <memory>
#include <vector>

/// @brief One open case: the results (without depth profiles), observed data and settings of its
/// model file, and the series, error-bar and note styles of its graph settings file.
struct GraphCase {
    std::shared_ptr<const ModelState> Data;
    GraphItems SeriesStyleA{};
    GraphItems SeriesStyleB{};
    GraphItems SeriesStyleC{};
    GraphItems ErrorBarStyle{};
    GraphItems GraphNote{};
};

/// The open cases in tab order.
using GraphCases = std::vector<GraphCase>;

/// A graph case of `state`: its data and the styles it holds.
GraphCase MakeGraphCase(ModelState state);

/// A fresh state holding what a case file is read with (program folder, temporary folder,
/// decimal separator, calculation options and the run settings they give), without the
/// current case's parameters, results or styles.
ModelState CaseReadScratch(const ModelState& state);

/// The case in the model file `path`, without its depth profiles, as read with the settings of
/// `scratch` (see CaseReadScratch): what this program knows the file holds when it read or
/// wrote the file itself and the file has not changed since, else the file read now. Null when
/// the file cannot be read; `read`, when given, then says why.
std::shared_ptr<const ModelState> CaseFileData(const QString& path, const ModelState& scratch,
                                               FileResult* read = nullptr);

/// Reads every open case (tab positions 1..CaseCount of CaseNames) from its two files in the
/// temporary folder and notes their paths in `graphs.CaseModelPaths` and
/// `graphs.CaseGraphPaths`. A case whose model file cannot be read is left out. A case whose
/// graph settings file cannot be read keeps series, error bars and notes that are not shown,
/// so it neither draws nor lists anything and never repeats another case's styles. The model
/// files come through CaseFileData: a file unchanged since this program read or wrote it is
/// not read again, and the cases share what is kept of them. `unread`, when given, receives the
/// failure of the first case left out for lack of memory: a graph would pass for one of all the
/// cases without it.
GraphCases ReadGraphCases(const ModelState& state, GraphRunState& graphs, FileResult* unread = nullptr);

/// The units of the pharmacologic effect (EffectUnitName) of the cases whose effect the
/// pharmacodynamics graph draws (their series A shown there), each unit once, in tab order.
/// Each case gives the effect in its own measure: one axis can name a unit only when this
/// holds one.
QStringList DrawnEffectUnits(const GraphCases& cases);
