// The test program plays PERM_SIM towards the engine library: it runs from a fresh folder
// beside its own copy of libpmsd600.so and a "ps6tmp" folder, as the program does, because
// the engine finds its working folder beside the host executable.
#pragma once

#include "modelstate.h"

#include <QString>

#include <cstdint>

namespace agreement {

/// The engine's exports, bound by name from the copy beside this executable.
struct Engine {
    int32_t (*calc)(int32_t (*)(int32_t), int32_t (*)(double)) = nullptr;
    void (*curveFit)() = nullptr;
    void (*pkAuc)() = nullptr;
    void (*regression)(const int16_t*) = nullptr;
    void (*inVitro)() = nullptr;
    void (*deconvolution)() = nullptr;
    void (*surfaceProfile)() = nullptr;
};

/// Loads libpmsd600.so from the host's folder once; every member is set or the test fails.
const Engine& BoundEngine();

/// The program's default case in the host's "ps6tmp": the defaults, the calculation
/// options of a fresh settings file, empty results.
ModelState DefaultCase();

/// Lines of a text file whose every line ends with CR LF; -1 when a line ends otherwise.
int CrLfLines(const QString& path);

}  // namespace agreement
