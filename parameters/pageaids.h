// The aid buttons of parameter pages 1 to 4: they open the reference browsers, the
// calculators, the profile editor and the import of pharmacokinetic parameters, or compute
// Kds = Cd / Cs (page 1) and Cs = Cd / Kds (page 3).
#pragma once

#include <QtGlobal>

class MainForm;

// Modes of ComputePartitionOrCs.
inline constexpr qint16 kComputePartition = 0;
inline constexpr qint16 kComputeSurfaceConc = 1;

// Connects the page aid buttons of the main window to their handlers.
void ConnectPageAidButtons(MainForm& form);

// The button handlers, by the index of the button pressed; an index without a button does nothing.
void cmd1P_Click(int index);
void cmd1P2_Click(int index);
void cmd2P_Click();
void cmd3P_Click(int index);
void cmd4P_Click(int index);

// Partition mode: Kds of formulation frame `index` (0 drug-dissolved matrix, 1 drug-dispersed
// matrix, 2 vehicle) from its Cd and the page-3 Cs, both brought to mcg/mL. Surface
// concentration mode (`index` unused): Cs = Cd / Kds of the case's formulation, written
// with the unit of Cd (list and value together). Results go into their box in "0.00000E+00";
// a divisor of 0, or a result that is not a finite number, writes nothing, and an input box
// whose text is not a number is told by its caption and writes nothing.
void ComputePartitionOrCs(int index, qint16 mode);
