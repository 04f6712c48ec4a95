/*
 * Writes and reads the program's line-oriented text files and copies between open files. A save
 * first maps `path` through TempFolderFilePath, then writes with plain write(2) calls into a
 * QSaveFile's descriptor, and commits only once every byte is written. A read maps the path the
 * same way, reads the whole file, then splits it into lines.
 */
#include "textfile.h"

#include "tempfolder.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

QByteArray TextFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        // Every line, the last too, gets its ending: {"a","b"} gives "a\r\nb\r\n", and an empty
        // list gives no bytes.
        bytes += "\r\n";
    }
    return bytes;
}

bool SaveTextFileAtomic(const QString& path, const QStringList& lines, QString* error)
{
    return SaveFileBytesAtomic(path, TextFileBytes(lines), error);
}

bool SaveFileBytesAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    return SaveFileAtomic(
        path, [&bytes](int fd) { return WriteAllBytes(fd, bytes.constData(), std::size_t(bytes.size())); }, error);
}

bool SaveFileAtomic(const QString& path, const std::function<int(int fd)>& write, QString* error)
{
    const QString target = TempFolderFilePath(path, error);
    // TempFolderFilePath has already put the reason in `error`, so nothing is opened.
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The bytes go to the file with plain writes: Qt gives no reason for a write that stopped
    // short, as one onto a disk that filled up part way does.
    if (const int failed = write(file.handle()); failed != 0) {
        // The temporary file is dropped, and whatever lay at `path` stays as it was.
        file.cancelWriting();
        if (error)
            *error = WriteFailureReason(failed);
        return false;
    }
    // Only the commit replaces the file at the target, so a failure before it leaves the old file
    // whole.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString WriteFailureReason(int error)
{
    if (error == ENOSPC)
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(error));
}

int WriteAllBytes(int fd, const char* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t wrote = ::write(fd, data + written, size - written);
        // An interrupted write has written nothing, so the same block is tried again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        // A write that takes nothing of a non-empty block would be tried for ever.
        if (wrote == 0)
            return EIO;
        // After a short write, only the remainder goes on the next pass.
        written += std::size_t(wrote);
    }
    return 0;
}

int CopyRestOfFile(int from, int to)
{
    char block[64 * 1024];
    while (true) {
        const ssize_t got = ::read(from, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (const int failed = WriteAllBytes(to, block, std::size_t(got)); failed != 0)
            return failed;
    }
}

int CopyAllBytes(int from, int to)
{
    // Without the rewind, only the bytes after the current offset would be copied.
    if (::lseek(from, 0, SEEK_SET) < 0)
        return errno;
    return CopyRestOfFile(from, to);
}

bool ReadTextFileLines(const QString& path, QStringList& lines, QString* error)
{
    const QString through = TempFolderFilePath(path, error);
    if (through.isEmpty())
        return false;
    QFile file(through);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    lines.clear();
    qsizetype start = 0;
    // The text "a\r\nb\nc\n" gives "a", "b" and "c". The final LF adds no empty line, because
    // `start` then reaches the end.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd)
            end = bytes.size();
        qsizetype length = end - start;
        // A CR is dropped only directly before an LF; a last line that has no LF keeps a trailing
        // CR.
        if (!lastWithoutEnd && length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.append(QString::fromUtf8(bytes.constData() + start, length));
        start = end + 1;
    }
    return true;
}
