// Helpers of the fuzz entry points.
#pragma once

#include "defaults.h"

#include <cstdlib>

// Ends the run when a reader breaks its promise, so that the fuzzer keeps the input.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A new case as the program starts it.
inline const ModelState& NewCaseState()
{
    static const ModelState state = [] {
        ModelState s;
        SetModelDefaults(s, PrinterPage{});
        ApplyCalcOptions(s);
        ClearResultArrays(s);
        return s;
    }();
    return state;
}
