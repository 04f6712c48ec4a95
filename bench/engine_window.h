// What the benchmarks of the program around the engine share: the main window made as the
// program makes it, the large case of bench_cases.h put on its parameter step, the engine's
// hooks found by name in the executable, and main() (offscreen, from a program folder of its
// own beside a link to the engine library).
#pragma once

#include "frmSPACE.h"
#include "runsteps.h"

#include <memory>
#include <optional>

namespace benchwindow {

/// Whether the engine's calls of the pump reach the program's pump.
extern bool g_pump;

/// The main window after start-up, shown at the size of a small screen; null when the program
/// could not start.
std::unique_ptr<frmSPACE> OpenMainWindow();

/// Loads the large case (mesh 50, output every 60 s, 336 h) into the case shown, on its
/// parameter step, with the calculation options it runs with. Empty when it could not be read.
std::optional<RunSettings> LoadLargeCase(frmSPACE& form);

/// Called once the benchmarks have run: closes what the benchmark file opened.
void TearDown();

}  // namespace benchwindow
