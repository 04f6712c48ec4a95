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

/// The parts of the equations a step bound can name.
enum BoundPart : int {
    kFormulationPart = -1,  // the drug dissolved in the formulation
    kLayer1Part = 0,        // the stratum corneum, or the whole skin of a one-layer model
    kLayer2Part = 1,        // the viable skin
    kSecondPart = 2,        // the second body compartment: K12 and K21
    kCentralPart = 3,       // the central body compartment: K10, K12 and K13
    kThirdPart = 4,         // the third body compartment: K13 and K31
    kEffectPart = 5,        // the effect compartment (Ke0) or the response's turnover (Kout)
};

/// Where a step would be unstable: species 0..2 (drugs A, B, C; the effect has species 0)
/// and a BoundPart.
struct BoundPlace {
    int species = 0;
    int part = 0;
};

/// True when one Runge-Kutta-Gill sub-step of `stepTau` (skin time τ) amplifies no mode of the
/// linearised skin, formulation, body and effect equations of `st`: every eigenvalue λ of their
/// Jacobian satisfies |λ|·stepTau within the method's real stability interval. On false, `where` (if
/// not null) names the part whose mode would grow. The front of a drug-dispersed matrix sets
/// the matrix's step itself and is not judged here.
bool stepIsStable(const SimulationState& st, double stepTau, BoundReach reach, BoundPlace* where = nullptr);

/// True when the row sums of the same equations, in magnitudes, already keep every eigenvalue
/// within the interval (Gershgorin): the cheap test stepIsStable tries first. Never true where
/// stepIsStable is false; false where it cannot tell.
bool rowSumsShowStable(const SimulationState& st, double stepTau, BoundReach reach);

}  // namespace pmsd
