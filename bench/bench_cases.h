// The cases the benchmarks run, shared by the engine's benchmark and the program's.
#pragma once

#include "modelfile_fixture.h"

namespace benchcases {

// Two-layer vehicle with binding, metabolism to B and C, iontophoresis and
// pharmacodynamics: mesh 50, output every 60 s, 336 h, 14 daily doses.
inline fixture::ModelCase largeCase()
{
    fixture::ModelCase c;
    c.formulation = 3;
    c.skinLayers = 0;
    c.binding = 1;
    c.metabolism = 1;
    c.iontophoresis = 1;
    c.pharmacodynamics = 1;
    c.calcLength = 336;
    c.doses.clear();
    for (int d = 0; d < 14; ++d)
        c.doses.push_back({24.0 * d, 24.0 * d + 24, 20});
    c.bindingConst[0] = {2, 0.001, 1, 0.001, 0, 0, 0, 0};
    c.bindingConst[1] = {1, 0.001, 0.5, 0.001, 0, 0, 0, 0};
    c.bindingConst[2] = {1, 0.001, 0.5, 0.001, 0, 0, 0, 0};
    c.vmaxAB = 0.5;
    c.kmAB = 100;
    c.vmaxBC = 0.2;
    c.kmBC = 100;
    c.enzymeDistribution = 1;
    c.pecletSc = 0.1;
    c.pecletVs = 0.01;
    c.potential = 0.5;
    c.k1e = 1e-4;
    c.ke0 = 1e-4;
    c.meshCount = 50;
    c.dvs = 5e-9;
    c.metaboliteDvs = {5e-9, 5e-9};
    c.outputInterval = 60;
    return c;
}

}  // namespace benchcases
