// The input-parameter list of a simulation case: the model choice, the application schedule
// and every parameter the chosen model and options use, section by section, one label and
// one value per line, the same on screen and on paper.
#pragma once

#include "modelstate.h"

#include <QtGlobal>

// Writes the list of `state` line by line through WriteReportLine(mode, row, ...); `row` ends
// at the row of the last line. Before the schedule lines it resizes the three schedule arrays
// to Schedule.DoseCount entries (added entries 0). A stored choice outside its caption table
// shows an empty caption and the list goes on.
void WriteParameterList(qint16 mode, qint16& row, ModelState& state = Model());
