// Opening files for reading: only regular files, and only up to a size limit, so that a path
// to a device, a pipe or a folder (or a link to one) can never make a reader wait or read
// without end.
#pragma once

#include "fileresult.h"

#include <QByteArray>
#include <QFile>
#include <QString>

/// Opens `path` (a link is followed) for reading into `file` when it is a regular file of at
/// most `maxBytes`. The kind of file is checked on the opened file itself and the open never
/// waits (a pipe without writer is refused at once). Failure: the file is missing or cannot be
/// opened, is no regular file, or is larger than `maxBytes`; `file` is then closed.
FileResult OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes);

/// Reads the whole regular file `path` of at most `maxBytes`. Never more than `maxBytes` + 1
/// bytes are read, even from a file that grows while it is read.
FileResult LoadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes);
