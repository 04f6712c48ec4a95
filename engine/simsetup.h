// Set-up of a simulation run: derived constants, tables and the initial state.
#pragma once

#include "simstate.h"

#include <string>

namespace pmsd {

/// Switches, scales, meshes, enzyme tables and binding constants from `st.in`; false when
/// the input leaves nothing that can be integrated (mesh below 2, no output interval, a
/// thickness or Dsc that is not positive, a model type that disagrees with its parts, a
/// viable skin whose bottom or uptake depth is not below the stratum corneum, a subcutaneous
/// tissue not below the uptake depth, a one-layer uptake depth outside the skin, a depth of
/// maximum enzyme activity that is not finite or lies below the skin's bottom), with the reason
/// for the user in `failure` when given.
bool setUpSimulation(SimulationState& st, std::string* failure = nullptr);

/// Node of layer 1 (one-layer model) or of layer 2 (two-layer model, numbered from the
/// bottom) that lies at `depth` cm, or the shallower of the two nodes around it; kept within
/// 1..N, and within 2..N in one layer.
int nodeAtDepth(const SimulationState& st, double depth);

/// The state every application starts from (t = 0).
void applyInitialState(SimulationState& st);

}  // namespace pmsd
