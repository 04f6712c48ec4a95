// Opening files for reading: only regular files, and only up to a size limit, so that a path
// to a device, a pipe or a folder (or a link to one) can never make a reader wait or read
// without end.
#pragma once

#include "fileresult.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <string_view>

/// Opens `path` (a link is followed) for reading into `file` when it is a regular file of at
/// most `maxBytes`. The kind of file is checked on the opened file itself and the open never
/// waits (a pipe without writer is refused at once). A file of the temporary folder is opened
/// through the folder the start made (TempFolderFilePath). Failure: the file is missing or cannot
/// be opened, is no regular file, or is larger than `maxBytes`, or the temporary folder was
/// replaced; `file` is then closed.
FileResult OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes);

/// Reads the whole regular file `path` of at most `maxBytes`. Never more than `maxBytes` + 1
/// bytes are read, even from a file that grows while it is read.
FileResult LoadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes);

/// @brief What shows that an open file changed: its size and the times of its last changes
/// (nanoseconds since the epoch). Cutting a file short or writing to it changes both times.
struct FileStamp {
    qint64 Size = -1;  // -1: the file's status could not be had
    qint64 Modified = 0;
    qint64 StatusChanged = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the open `file`.
FileStamp StampOf(const QFile& file);
/// True when `after`, taken once a read ended, shows the file as `before` did when it began.
bool SameStamp(const FileStamp& before, const FileStamp& after);
/// The refusal of `path` when another program changed it while it was being read.
FileResult ChangedWhileRead(const QString& path);

/// @brief The bytes of a whole file in memory of their own, given back to the system when the
/// object goes.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view View() const { return {m_data, m_size}; }

private:
    friend FileResult ReadWholeFile(const QString& path, qint64 maxBytes, FileBytes& bytes);
    // Room for `capacity` bytes, none held; false when the system has no memory for it.
    bool Reserve(std::size_t capacity);
    void Release();

    char* m_data = nullptr;
    std::size_t m_size = 0;      // bytes held
    std::size_t m_capacity = 0;  // bytes of the memory taken
};

/// Reads the whole regular file `path` of at most `maxBytes` as it stood when it was opened,
/// with plain reads: a file mapped into memory ends the program with a bus error when another
/// program cuts it short while it is read. Failure as for OpenRegularFile, when there is no
/// memory for the file, on a read error, and (ChangedWhileRead) when the bytes read are not the
/// size the file had at the open or the file's stamp changed during the read; `bytes` is then
/// unchanged.
FileResult ReadWholeFile(const QString& path, qint64 maxBytes, FileBytes& bytes);
