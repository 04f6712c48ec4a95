// Line-oriented text files of the program: UTF-8, lines ended by CR LF on writing; CR LF and
// LF alike on reading.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

// Writes `lines`, each ended by CR LF, to a temporary file beside `path` and renames it over
// `path`, so a failed save never leaves a half-written file. False on failure, with the
// reason in `error` when given.
bool SaveTextFileAtomic(const QString& path, const QStringList& lines, QString* error = nullptr);
// The bytes SaveTextFileAtomic writes: each line in UTF-8, ended by CR LF.
QByteArray TextFileBytes(const QStringList& lines);

// The same for bytes already laid out by the caller (case and exchange files).
bool SaveFileBytesAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for what `write` writes into the temporary file, given its descriptor: 0, or the errno
// of the write that failed. Renamed over `path` only once `write` has written it all; the reason
// of a failure names a full disk as such (WriteFailureReason).
bool SaveFileAtomic(const QString& path, const std::function<int(int fd)>& write, QString* error = nullptr);

// Writes all `size` bytes at `data` to the open file `fd` with write(2), going on after a short
// write or an interruption. 0, or the errno of the write that failed.
int WriteAllBytes(int fd, const char* data, std::size_t size);

// Copies what is left of the file open as `from`, from its current offset, to the open file `to`,
// block by block, so that a file of any size takes no more memory than a block (on the stack: the
// copy needs no memory that could run out). 0, or the errno of the read or write that failed.
int CopyRestOfFile(int from, int to);

// Copies the whole file open as `from`, from its start, to the open file `to`, as CopyRestOfFile
// does. 0, or the errno of the seek, read or write that failed.
int CopyAllBytes(int from, int to);

// The reason a write that failed with `error` (an errno) gives the user: a full disk is named as
// such, any other failure as the system words it.
QString WriteFailureReason(int error);

// Reads the lines of `path` without their line ends; a file of the temporary folder through the
// folder the start made (TempFolderFilePath). False when the file cannot be opened or read, or
// the temporary folder was replaced, with the reason in `error` when given.
bool ReadTextFileLines(const QString& path, QStringList& lines, QString* error = nullptr);
