// Body compartments and the pharmacologic effect.
#pragma once

#include "simstate.h"

namespace pmsd {

/// Rates (per second) of the central, second and third compartments of species
/// 0..speciesCount−1 and of the effect state; `effectDrugIndex` is the driving drug + 1.
void evaluateSystemicRates(SimulationState& st, int speciesCount, int effectDrugIndex);

/// The effect at an output time from the driving concentration `c` (direct response: the
/// blood concentration; effect compartment: the effect-site concentration), by the equation.
/// `e0` when the equation is unknown or a logarithm or power of c ≤ 0 is asked for.
double effectFromConcentration(const SimulationInput& in, double c);

}  // namespace pmsd
