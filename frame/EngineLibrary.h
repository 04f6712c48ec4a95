// The engine library libpmsd600.so, loaded from the program's folder and bound export by export
// on first use. Nothing else in the program opens the library.
#pragma once

#include <QString>

#include <cstdint>

namespace EngineLibrary {

using ProgressCallback = int32_t (*)(int32_t percent);
using TimeStepCallback = int32_t (*)(double stepSeconds);

// Each call binds its export on first use. False, with `message` naming the library or the
// export that could not be found, when the call could not be made; the engine's own result
// (where it has one) comes back through `result`. After a simulation that was called,
// `message` holds what the engine said during it (the cause of a failure), or is empty.
bool Calc(ProgressCallback progress, TimeStepCallback timeStep, int32_t& result, QString& message);

// For the program's message hook: true when a simulation is running and has taken `text` for
// Calc to hand back; false when the hook is to show it itself.
bool CollectEngineMessage(const QString& text);
bool Stop(int16_t stopWord, QString& message);
bool CurveFit(QString& message);
bool PkAuc(QString& message);
bool Regression(int16_t mode, QString& message);
bool InVitroParameters(QString& message);
bool Deconvolution(QString& message);
bool SurfaceProfile(QString& message);

// What the program's exported pump does once per engine sub-step, millions of times in a long
// run: it dispatches the pending window events, at most every 10 ms, so the windows stay
// responsive (Stop works) while the pump costs next to nothing.
void PumpEvents();

// The library file the program loads: AppFolder + "libpmsd600.so". Tests may point it
// elsewhere; the bound exports are then forgotten.
QString LibraryPath();
void SetLibraryPath(const QString& path);

}  // namespace EngineLibrary
