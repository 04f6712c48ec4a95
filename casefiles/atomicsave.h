// Saving whole case and exchange files.
#pragma once

#include "fileresult.h"

#include <QByteArray>
#include <QString>

/// Saves `bytes` through the program's atomic save (temporary file in the same
/// folder, renamed over `path`): the target is either the old file or the whole
/// new one. Failure (folder missing, no permission, disk full) leaves it as it was.
FileResult SaveFileAtomically(const QString& path, const QByteArray& bytes);
