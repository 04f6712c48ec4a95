// The entries of the result pages' choice lists that follow the case's model: the drugs, the
// layers of the skin distribution graph and the axes of the pharmacodynamics graph.
#pragma once

#include "modelstate.h"

#include <QStringList>

// The drugs of the case by their long names: drug A; drug B with metabolism; drug C with
// metabolism and a B to C step.
QStringList DrugListEntries(const ModelState& state);

// The layer entries of the distribution graph for model type `modelType` (0..7): a layer, or
// layers joined by " + ", in the order of the skin profile layouts they stand for. Empty for
// another type.
QStringList ProfileLayerEntries(qint16 modelType);

// Entries of the pharmacodynamics graph's X and Y axis lists for PK/PD model `pkPdModel`: the
// effect-site concentration is offered with the effect-compartment model (1) only.
QStringList PdGraphXEntries(qint16 pkPdModel);
QStringList PdGraphYEntries(qint16 pkPdModel);
