#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder noted, held open. Case files are copied on a thread of their own while the
// user-interface thread writes others, so the note is read under a lock.
struct NotedFolder {
    std::mutex Mutex;
    QString Path;  // cleaned, as the start made it
    int Handle = -1;
    dev_t Device = 0;
    ino_t Inode = 0;
};

NotedFolder& Noted()
{
    static NotedFolder noted;
    return noted;
}

// Lets the noted folder go; the caller holds its lock.
void Forget(NotedFolder& noted)
{
    if (noted.Handle >= 0)
        ::close(noted.Handle);
    noted.Handle = -1;
    noted.Path.clear();
}

// True when `path`, not followed if it is a link, is the folder of `device` and `inode`.
bool FolderAt(const QString& path, dev_t device, ino_t inode)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_dev == device
           && info.st_ino == inode;
}

}  // namespace

int ListFolderEntries(int folder, WorkingFileTest isWorkingFile, FolderEntries& entries)
{
    // A listing of its own, so that the handle's reading position stays as it was.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        const int error = errno;
        if (listed >= 0)
            ::close(listed);
        return error;
    }
    entries = {};
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat file {};
        const bool working = ::fstatat(folder, name.constData(), &file, AT_SYMLINK_NOFOLLOW) == 0
                             && S_ISREG(file.st_mode) && file.st_uid == ::geteuid()
                             && isWorkingFile(QFile::decodeName(name));
        if (working)
            entries.Working.append(name);
        else
            entries.Others.append(QFile::decodeName(name));
    }
    ::closedir(listing);
    return 0;
}

void NoteTempFolder(const QString& path, int handle, const struct stat& info)
{
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    Forget(noted);
    noted.Path = QDir::cleanPath(path);
    noted.Handle = handle;
    noted.Device = info.st_dev;
    noted.Inode = info.st_ino;
}

void LetGoTempFolder(const QString& path)
{
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    if (noted.Handle >= 0 && QDir::cleanPath(path) == noted.Path)
        Forget(noted);
}

QString TempFolderFilePath(const QString& path, QString* why)
{
    const QString clean = QDir::cleanPath(path);
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    if (noted.Handle < 0 || !clean.startsWith(noted.Path + u'/'))
        return path;
    if (!FolderAt(noted.Path, noted.Device, noted.Inode)) {
        if (why)
            *why = QStringLiteral("the temporary folder was removed or replaced while PERM-SIM ran");
        return {};
    }
    // The folder held, reached through its open handle, whatever lies at its path by the time the
    // file is opened.
    return QStringLiteral("/proc/self/fd/%1/%2").arg(noted.Handle).arg(clean.mid(noted.Path.size() + 1));
}

TempFolderEnd RemoveTempFolder(const QString& path, WorkingFileTest isWorkingFile)
{
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    TempFolderEnd end;
    if (noted.Handle < 0 || QDir::cleanPath(path) != noted.Path)
        return end;
    // The program's files go from the folder held, whatever lies at the path now; they are this
    // user's, in a folder only this user may change. A file that cannot be removed keeps the folder,
    // which the next start takes over.
    FolderEntries entries;
    if (ListFolderEntries(noted.Handle, isWorkingFile, entries) == 0) {
        for (const QByteArray& name : entries.Working)
            ::unlinkat(noted.Handle, name.constData(), 0);
        end.Kept = entries.Others;
    }
    const QByteArray name = QFile::encodeName(noted.Path);
    if (FolderAt(noted.Path, noted.Device, noted.Inode)) {
        // Removed only while empty: a folder put at the path just now goes only if nothing is in it.
        if (end.Kept.isEmpty())
            ::rmdir(name.constData());
    } else {
        struct stat info {};
        end.Replaced = ::lstat(name.constData(), &info) == 0;
    }
    Forget(noted);
    return end;
}
