/*
 * Saves bytes atomically and turns a failure into a FileResult that names only the file and the
 * reason.
 */
#include "atomicsave.h"

#include "textfile.h"

#include <QFileInfo>

FileResult SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (!SaveFileBytesAtomic(path, bytes, &why))
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), why));
    return {};
}
