// Small case fixtures shared by the case-file tests.
#pragma once

#include "modelstate.h"

#include <QByteArray>
#include <QString>

#include <string_view>

/// A case at the program's defaults with the settings-file defaults applied (3600 s, mesh 10):
/// no results and no analysis, as every case file is read into it.
ModelState DefaultState();

/// A simulation case after a run of `hours` h at 3600 s with `mesh` divisions:
/// every parameter and result differs from its default, and many values need
/// all seventeen digits to read back (thirds, sevenths).
ModelState SimulationCase(int hours, int mesh);

/// A data-analysis case of `dataType` 1..5 with replicates, means and results;
/// `pkRoute` selects the pharmacokinetic variant.
ModelState DataCase(qint16 dataType, qint16 pkRoute = 0);

/// The bytes of a file as a view for the readers.
inline std::string_view View(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

/// Path of a fixture file in tests/casefiles/data.
QString DataFile(const char* name);
