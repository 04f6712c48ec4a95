// A file in a folder that other users may change, as the program folder may be: what lies at its
// path is looked at, read and replaced where it lies, never through a link, and nothing waits on
// it (a pipe there would make an open for reading wait for a writer).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <sys/types.h>

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, as
// SaveFileBytesAtomic does, but writes nothing through a link: the temporary file is one this call
// makes anew (never a file or link that lay at its name), and the rename replaces what lies at
// `path` (a file, a link, a pipe) by name, so whatever a link there names is left untouched. The
// new file keeps the permissions of this user's file it replaces. False on failure, with the
// reason in `error` when given; the temporary file is then gone.
bool SaveFileBytesNoFollow(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// @brief What lies at a path, looked at without following a link, and the bytes of a small
// regular file read there.
struct FileAtPath {
    enum class Kind {
        Gone,          // nothing lies there
        Changed,       // it was replaced while it was looked at
        NotSmallFile,  // no regular file (a link, a pipe, a folder), or one larger than asked for
        Unreadable,    // it could not be looked at, opened or read; `error` (an errno) says why
        Read,          // `bytes` holds the whole file
    };
    Kind kind = Kind::Gone;
    struct stat info {};  // of the path itself
    int error = 0;
    QByteArray bytes;
};

// Reads the file at `path` when it is a regular file of at most `maxBytes`. The path is looked at
// without following a link, the file is opened without following one and without waiting, and
// what is read is checked to be the file looked at: a pipe put there would make an open for
// reading wait for a writer, and a huge file would be read for long. No more than `maxBytes` + 1
// bytes are ever read, even from a file that grows meanwhile.
FileAtPath ReadFileAtPath(const QString& path, qint64 maxBytes);

// The kind of file of `mode` (st_mode) as the user is told it: "a folder", "a pipe".
QString FileKindName(mode_t mode);

// The user `owner` (a file's st_uid) as the user is told it: "\"nobody\" (user number 65534)",
// or "user number 65533" where no account has that number.
QString FileOwnerName(uid_t owner);

// What the user can do when the program cannot make or hold what it keeps in its program folder (its
// lock file, its temporary folder), for the error `error` (an errno) of the step that failed: room
// on the disk, write access, a file system that keeps no locks; for any other error, to mend what
// it names; each ends in "then start PERM-SIM again".
QString ProgramFolderAdvice(int error);
