// Right-hand side of the skin and formulation transport equations.
#pragma once

#include "simstate.h"

namespace pmsd {

/// New rates (per unit τ) of every skin and formulation node, the held boundary nodes reset,
/// the inner-boundary gradients, `hoursNow`, the surface ratio and the iontophoresis terms.
void evaluateSkinDerivatives(SimulationState& st);

/// The binding factor 1 + d(bound)/dc of the free concentration `c` (≥ 1), by which binding
/// slows the rate of a node whose total the stages do not carry. Where no drug has arrived yet a
/// linear Freundlich isotherm still binds (its factor tends to 1 + K), a steeper one does not.
double bindingFactor(const LayerBinding& b, double c);

/// The largest magnitude the drift of a current reaches in a run (dimensionless, as driftVelocity).
double largestDrift(const SimulationState& st);

/// Whether the formulation has been taken off `hours` after the application started: from
/// one nominal step after the end of the application on, the skin surface is free.
inline bool formulationRemoved(const SimulationState& st, double hours)
{
    return hours >= st.applicationDuration + st.nominalStep / 3600.0;
}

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
