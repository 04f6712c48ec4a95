// The stability bound of the explicit time stepping of the skin and formulation equations.
#pragma once

#include "simstate.h"

namespace pmsd {

/// Which coefficients the bound is taken for.
enum class BoundReach {
    Now,  // those of the current state and time: binding factors, drift, formulation applied or removed
    Any,  // the largest that any state or time of the run can give: no binding slowing, the
          // strongest drift and flows, the formulation applied and removed, the largest dose
};

/// Where a step would be unstable: species 0..2 (drugs A, B, C) and part -1 (the formulation),
/// 0 (the stratum corneum, or the whole skin of a one-layer model) or 1 (the viable skin).
struct BoundPlace {
    int species = 0;
    int part = 0;
};

/// True when one Runge-Kutta-Gill sub-step of `stepTau` (skin time τ) amplifies no mode of the
/// linearised skin and formulation equations of `st`: every eigenvalue λ of their Jacobian
/// satisfies |λ|·stepTau within the method's real stability interval. On false, `where` (if
/// not null) names the part whose mode would grow. The front of a drug-dispersed matrix sets
/// the matrix's step itself and is not judged here.
bool stepIsStable(const SimulationState& st, double stepTau, BoundReach reach, BoundPlace* where = nullptr);

}  // namespace pmsd
