// Right-hand side of the skin and formulation transport equations.
#pragma once

#include "simstate.h"

namespace pmsd {

/// New rates (per unit τ) of every skin and formulation node, the held boundary nodes reset,
/// the inner-boundary gradients, `hoursNow`, the surface ratio and the iontophoresis terms.
void evaluateSkinDerivatives(SimulationState& st);

/// The surface-concentration ratio in force `hours` after the application started;
/// `previous` stays when no step of the table covers that time.
double surfaceRatioAt(const SimulationInput& in, double hours, double previous);

}  // namespace pmsd
