// Right-hand side of the skin and formulation transport equations.
#pragma once

#include "simstate.h"

namespace pmsd {

/// New rates (per unit τ) of every skin and formulation node, the held boundary nodes reset,
/// the inner-boundary gradients, `hoursNow`, the surface ratio and the iontophoresis terms.
void evaluateSkinDerivatives(SimulationState& st);

/// Carries the dissolved profile of a drug-dispersed matrix onto its nodes after the front
/// moved from `oldFront` to `frontPosition` (both in ξ): each node takes the mean of the old
/// profile over its new cell, the newly swept slice counting at the solubility, so the
/// dissolved drug is kept. The surface node, shared with the skin, stays in equilibrium.
void carryMatrixToFront(SimulationState& st, double oldFront);

/// Puts the surface node of a matrix formulation (node spacing `hf` in ξ) into partition
/// equilibrium with the skin half interval it shares, keeping the drug the matrix brought.
void settleMatrixSurface(SimulationState& st, double hf);

/// The surface-concentration ratio in force `hours` after the application started;
/// `previous` stays when no step of the table covers that time.
double surfaceRatioAt(const SimulationInput& in, double hours, double previous);

}  // namespace pmsd
