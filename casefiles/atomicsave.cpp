#include "atomicsave.h"

#include "textfile.h"

#include <QFile>
#include <QFileInfo>

FileResult SaveFileAtomically(const QString& path, const QByteArray& bytes)
{
    QString why;
    if (!SaveFileBytesAtomic(path, bytes, &why))
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), why));
    return {};
}

FileResult LoadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::Failure(QStringLiteral("\"%1\" could not be opened: %2")
                                       .arg(QFileInfo(path).fileName(), file.errorString()));
    if (file.size() > maxBytes)
        return FileResult::Failure(QStringLiteral("\"%1\" is too large to be a PERM-SIM file")
                                       .arg(QFileInfo(path).fileName()));
    QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError || read.size() > maxBytes)
        return FileResult::Failure(QStringLiteral("\"%1\" could not be read: %2")
                                       .arg(QFileInfo(path).fileName(), file.errorString()));
    bytes = std::move(read);
    return {};
}
