#pragma once
// Calculation Start on the first result page: the simulation run of the current case through
// the engine, with its progress window frmCPGRS and Stop, and the refresh of the result pages,
// previews and case files that follows it.

#include <cstdint>

class MainForm;

/// Connects "Calculation &Start" (cmdCalc) of `form`. Once, when the window is designed.
void ConnectSimulationRun(MainForm* form);

/// Runs the current case. A finished run replaces the case's results, files and pages; after
/// Stop or a failure the case, its results, the working and case files and the pages stay as
/// they were, and a failure says "Calculation Error!" with what went wrong. Start works again
/// either way. Does nothing while a run is in progress.
void cmdCalc_Click();

/// The engine's callbacks while it runs: the percentage done and the time step in seconds,
/// shown on the progress window. Both return 0.
int32_t ReportProgress(int32_t percent);
int32_t ReportTimeStep(double stepSeconds);
