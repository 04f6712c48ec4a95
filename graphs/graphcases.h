// The open cases as the graph renderers draw them: every case read from its model file,
// results included, and from its graph settings file into a state of its own, in tab order.
// The model state itself is never changed by a walk over the cases.
#pragma once

#include "graphstate.h"

#include <vector>

struct ModelState;

/// The open cases in tab order, each with the results and observed data of its model file and
/// the series, error-bar and note styles of its graph settings file.
using GraphCases = std::vector<ModelState>;

/// A fresh state holding what a case file is read with (program folder, temporary folder,
/// decimal separator, calculation options and the run settings they give), without the
/// current case's parameters, results or styles.
ModelState CaseReadScratch(const ModelState& state);

/// Reads every open case (tab positions 1..CaseCount of CaseNames) from its two files in the
/// temporary folder and notes their paths in `graphs.CaseModelPaths` and
/// `graphs.CaseGraphPaths`. A case whose model file cannot be read is left out. A case whose
/// graph settings file cannot be read keeps series, error bars and notes that are not shown,
/// so it neither draws nor lists anything and never repeats another case's styles.
GraphCases ReadGraphCases(const ModelState& state, GraphRunState& graphs);
