// The open cases as the graph renderers draw them: every case read from its model file,
// results included, and from its graph settings file, in tab order. The model state itself is
// never changed by a walk over the cases.
#pragma once

#include "graphstate.h"

#include "modelstate.h"

#include <memory>
#include <vector>

/// @brief One open case: the results, observed data and settings of its model file, and the
/// series, error-bar and note styles of its graph settings file.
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

/// Reads every open case (tab positions 1..CaseCount of CaseNames) from its two files in the
/// temporary folder and notes their paths in `graphs.CaseModelPaths` and
/// `graphs.CaseGraphPaths`. A case whose model file cannot be read is left out. A case whose
/// graph settings file cannot be read keeps series, error bars and notes that are not shown,
/// so it neither draws nor lists anything and never repeats another case's styles.
///
/// A model file whose identity, size and change times are those of an earlier reading (with
/// the same reading settings) is not read again: that reading is shared. A reading counts only
/// when the file had not changed for a while before it was read, since a file changed within
/// one step of the file system's clock could change again without its times moving.
GraphCases ReadGraphCases(const ModelState& state, GraphRunState& graphs);
