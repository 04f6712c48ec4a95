// The temporary folder "ps6tmp" as the start made it. It lies in the program folder, which other
// users may be allowed to change: one of them may put a link to any folder, or a folder of their
// own, at its path while the program runs. So the folder is known by the descriptor through which
// the start checked or made it, held open until the exit: every file of it is written and read
// through the folder held, only the program's own files are removed from it, and it is removed only
// while its path still names it and it is empty; no link is ever followed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

#include <sys/stat.h>

/// True when `name` is the name of a file that the program makes in its temporary folder.
using WorkingFileTest = bool (*)(const QString& name);

/// @brief The entries of a folder, sorted into the program's working files and everything else.
struct FolderEntries {
    QList<QByteArray> Working;  // this user's regular files with a working file's name
    QStringList Others;         // every other entry: other names, folders, links, other users' files
};

/// Lists the open folder `folder` (entries looked at in it, no link followed) into `entries`, a
/// name counting as a working file's by `isWorkingFile`. 0, or the error (an errno) for which the
/// folder cannot be read.
int ListFolderEntries(int folder, WorkingFileTest isWorkingFile, FolderEntries& entries);

/// Notes the open folder `handle` (`info` its status) as the temporary folder at `path`, and holds
/// it open until RemoveTempFolder: the caller checked or made the folder through this very handle,
/// which this call takes over. A folder noted before is let go.
void NoteTempFolder(const QString& path, int handle, const struct stat& info);

/// Lets go of the folder noted at `path`, as a run that ends without its clean-up does: nothing in
/// it is removed. A folder noted at another path stays noted.
void LetGoTempFolder(const QString& path);

/// The path through which to write, copy or read the file `path`. A file in the temporary folder is
/// reached through the folder held, whatever is put at the folder's path meanwhile; a path outside
/// it is returned as it is. Every writer and every reader of the temporary folder's files calls
/// this first. Empty, with the reason in `why`, when the folder's path no longer names the folder
/// the start made (it was removed, or replaced by a link or another folder): nothing is then
/// written or read.
QString TempFolderFilePath(const QString& path, QString* why = nullptr);

/// @brief What the end of the temporary folder left, for the user.
struct TempFolderEnd {
    bool Replaced = false;  // something else lies at the folder's path now, which is left as it is
    QStringList Kept;       // what the folder holds besides the program's files: it stays with them
};

/// Ends the temporary folder noted for `path` at exit: removes from the folder held the working
/// files, as `isWorkingFile` names them, one by one (nothing else, never a folder's contents), then
/// removes the folder while its path still names it and it is empty, and lets it go. A path no
/// folder was noted for is left as it is.
TempFolderEnd RemoveTempFolder(const QString& path, WorkingFileTest isWorkingFile);

/// Byte form of WorkingFileTest: true when the `length` bytes at `name` are a working file's name.
/// Async-signal-safe.
using WorkingFileBytesTest = bool (*)(const char* name, std::size_t length);

/// RemoveTempFolder for a handler of a fatal signal, after which the process ends at once: only
/// async-signal-safe calls, on what NoteTempFolder wrote aside for it (the folder held, its path
/// and its identity). Removes from the folder held the working files (`isWorkingFile`: this user's
/// regular files of a working file's name), then the folder while its path still names it and it
/// is empty. Nothing is let go or forgotten: the process ends next. True when no folder is noted
/// or the folder is gone; false when it stays (it holds anything else, or something else lies at
/// its path), with `path` set to its path, a NUL-ended string that lives as long as the note.
bool RemoveTempFolderInSignal(WorkingFileBytesTest isWorkingFile, const char** path);

/// Writes aside for RemoveTempFolderInSignal the folder at `path` that the caller has just made and
/// not yet held (NoteTempFolder), with its identity as it is looked at now, so that a fatal signal
/// before it is held removes that folder while it is empty, and no other folder put at its path.
/// Nothing is noted when no folder lies there. Allocates nothing.
void NoteFolderMadeForSignal(const char* path);
