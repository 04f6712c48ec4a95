// Readers of model and data files written before version 6.00. They are read, upgraded to
// the current meaning of the fields and saved again only in the current format.
//
// Each reader continues `in` after the file's first line and fills `s`, which is a scratch
// copy of the case; `dataType` is the by-reference data type of the file (on entry it selects
// the layout of versions that do not store their mode); with `headerOnly` 1 a reader stops
// after the header and the upgrade's first stage. A reader returns false, with the reason in
// `in.Error()`, when the file ends early, holds an item it cannot take, or announces a count
// or index that is impossible; the caller then drops the scratch copy.
#pragma once

#include "itemreader.h"
#include "modelstate.h"

#include <QtGlobal>

bool ReadModelFileV5(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);
bool ReadModelFileV4(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);
bool ReadModelFileV3(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);
bool ReadModelFileV2(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);
bool ReadModelFileV1(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);
bool ReadModelFileV0(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly);

// A 4.x data file stores one time of the maximum; puts it where the data pages look for it.
void StoreLegacyResultMaximum(ModelState& s);

// Reads a file of a version before 6.00 whose first line gave `s.FileVersionCode` and, for
// the oldest layouts, the model type `lineModelType`. Gives the case its defaults first, so
// that what the layout does not carry is not the previous case's; versions that do not store
// their mode (2.00, 1.xx and the oldest layouts) are read as data files when `dataFile` is true
// (the ".pmdt" extension), else as model files. Finally checks every choice and unit index of
// the upgraded case.
bool ReadLegacyCase(ItemReader& in, ModelState& s, qint16 lineModelType, qint16& dataType, bool headerOnly,
                    bool dataFile);
