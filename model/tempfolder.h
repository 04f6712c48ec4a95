// The temporary folder "ps6tmp" as the start made it. It lies in the program folder, which other
// users may be allowed to change: one of them may put a link to any folder, or a folder of their
// own, at its path while the program runs. So the folder is known by its device and inode and held
// open, every file of it is written and read through the folder held, and it is removed only while
// its path still names it; no link is ever followed.
#pragma once

#include <QString>

/// Notes the folder at `path`, just made by this user's start, as the temporary folder and holds it
/// open; a folder noted before is let go. False when what lies at `path` is no folder of this user's
/// (a link, or a folder another user put there), which is then not noted.
bool NoteTempFolder(const QString& path);

/// The path through which to write, copy or read the file `path`. A file in the temporary folder is
/// reached through the folder held, whatever is put at the folder's path meanwhile; a path outside
/// it is returned as it is. Every writer and every reader of the temporary folder's files calls
/// this first. Empty, with the reason in `why`, when the folder's path no longer names the folder
/// the start made (it was removed, or replaced by a link or another folder): nothing is then
/// written or read.
QString TempFolderFilePath(const QString& path, QString* why = nullptr);

/// Ends the temporary folder noted for `path` at exit: empties the folder the start made and removes
/// it while its path still names it, then lets it go. False when something else lies at the path
/// now (a link, another folder), which is left as it is. A path no folder was noted for is left too.
bool RemoveTempFolder(const QString& path);
