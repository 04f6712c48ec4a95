// Shared pieces of the tests of the earlier-version readers.
#pragma once

#include "fileresult.h"
#include "modelstate.h"

#include <QByteArray>

#include <string>

/// A case left open before a file is read: the defaults with a mesh of 20, and fields that no
/// file before 6.00 carries set away from their defaults, so a test sees whether a reader
/// takes the default or keeps the previous case's value.
ModelState PreviousCase();

/// The bytes of tests/casefiles/data/legacy/`name`.
QByteArray LegacyFixture(const char* name);

/// Reads a legacy fixture as the Open dialog does (`dataType` 0 on entry), through a copy in a
/// fresh temporary folder so the file's extension counts; sets `DataType` from the file as the
/// dialog does.
FileResult ReadLegacyFixture(const char* name, ModelState& state, qint16& dataType, bool headerOnly = false);

/// Saves `state` as a 610 file and reads it back into a fresh default state.
ModelState RoundTrip(ModelState& state);

/// Expects the case fields that the 610 layout carries to be equal; profile nodes beyond the
/// mesh, which the layout does not store, are left out.
void ExpectSameCase(const ModelState& saved, const ModelState& reread);
