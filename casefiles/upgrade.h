// Turns what a file written before version 6.00 left in the model state into the current
// meaning of the fields.
#pragma once

#include "modelstate.h"

#include <QtGlobal>

// Converts the data codes, derives the formulation, and by version sets the dissolution
// fields, the per-dose schedule, the unit indexes, the cumulative AUC, the binding flag,
// the third compartment and the effect. Every reader of an older version calls it with
// `stage` 0 before the mode's section and with 1 after the whole file; files of version
// 6.00 or later are left as they are. `dataType` is the reader's data type.
void UpgradeLegacyModel(ModelState& s, qint16& dataType, qint16 stage);
