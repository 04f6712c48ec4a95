#include "tempfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deepest nesting of folders removed: the temporary folder holds files only, and folders put into
// it are not followed without end.
constexpr int kMaxFolderDepth = 64;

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

// Removes everything in the open folder `folder`, no link followed; folders inside are emptied
// down to `depth` levels. False when something could not be removed.
bool EmptyFolder(int folder, int depth)
{
    // A listing of its own, so the handle's reading position stays as it was.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);

    bool emptied = true;
    for (const QByteArray& name : names) {
        if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT)
            continue;
        // Not a file or a link: a folder, opened only if it is one, never through a link.
        const int inner =
            depth > 0 ? ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (inner < 0) {
            emptied = false;
            continue;
        }
        const bool innerEmptied = EmptyFolder(inner, depth - 1);
        ::close(inner);
        emptied = innerEmptied && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 && emptied;
    }
    return emptied;
}

}  // namespace

bool NoteTempFolder(const QString& path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (handle < 0 || ::fstat(handle, &info) != 0 || info.st_uid != ::geteuid()) {
        if (handle >= 0)
            ::close(handle);
        return false;
    }
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    Forget(noted);
    noted.Path = QDir::cleanPath(path);
    noted.Handle = handle;
    noted.Device = info.st_dev;
    noted.Inode = info.st_ino;
    return true;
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

bool RemoveTempFolder(const QString& path)
{
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    if (noted.Handle < 0 || QDir::cleanPath(path) != noted.Path)
        return true;
    // The case files go whatever lies at the path now; they are this user's, in a folder only this
    // user may change.
    EmptyFolder(noted.Handle, kMaxFolderDepth);
    const QByteArray name = QFile::encodeName(noted.Path);
    bool left = false;
    if (FolderAt(noted.Path, noted.Device, noted.Inode)) {
        ::rmdir(name.constData());
    } else {
        struct stat info {};
        left = ::lstat(name.constData(), &info) == 0;
    }
    Forget(noted);
    return !left;
}
