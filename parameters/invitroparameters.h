// The in vitro parameter estimation shared by the calculator dialog and the data page of in
// vitro skin permeation data.
#pragma once

#include <QtGlobal>

// Reads the inputs of `skinModel` (0 two layers, 1 one layer) from the boxes of the current
// case's mode into EstimationData: from the calculator dialog frmESPP1 for a simulation case,
// from the main window's in vitro analysis boxes (txt4E1, txt4E0) for an in vitro skin
// permeation data case. Inputs that are not above 0, or that give no finite, positive
// estimate, are refused with a message and the focus in the box to correct. Accepted inputs
// go through the engine (dllDKCs and the in vitro exchange file); true when the four
// estimates of EstimationData were replaced by the engine's. On false the user has been told
// why: a simulation case keeps EstimationData as it was, a data case keeps the inputs its
// boxes show and no estimates (their labels lbl4E1, lbl4E0 emptied before the message). A case
// of any other data type, or a simulation case without the open dialog, reads nothing and
// gives false.
bool CalculateInVitroParameters(qint16 skinModel);
