#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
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

// The noted folder as a handler of a fatal signal reads it, without a lock or an allocation: its
// handle (-1 while nothing is noted, or while the rest is being written), path and identity.
// Written only under the note's lock.
struct SignalNote {
    std::atomic<int> Handle{-1};
    // Set while only the path is written: the folder this start made and has not held yet.
    std::atomic<bool> MadeOnly{false};
    char Path[PATH_MAX] = {};
    dev_t Device = 0;
    ino_t Inode = 0;
};
SignalNote g_signalNote;
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

// Writes the folder noted aside for a signal handler; a path too long for it is not written, and
// such a folder stays at a fatal signal.
void NoteForSignal(const NotedFolder& noted)
{
    g_signalNote.Handle.store(-1);
    g_signalNote.MadeOnly.store(false);
    const QByteArray path = QFile::encodeName(noted.Path);
    if (path.size() >= qsizetype(sizeof g_signalNote.Path))
        return;
    std::memcpy(g_signalNote.Path, path.constData(), std::size_t(path.size()) + 1);
    g_signalNote.Device = noted.Device;
    g_signalNote.Inode = noted.Inode;
    g_signalNote.Handle.store(noted.Handle);
}

// Lets the noted folder go; the caller holds its lock.
void Forget(NotedFolder& noted)
{
    g_signalNote.Handle.store(-1);
    g_signalNote.MadeOnly.store(false);
    if (noted.Handle >= 0)
        ::close(noted.Handle);
    noted.Handle = -1;
    noted.Path.clear();
}

// One pass of the signal handler's removal over the folder `folder`: removes the working files
// (`isWorkingFile`) and notes in `kept` whether anything else is there. False when the folder
// cannot be listed.
bool RemoveWorkingFilesInSignal(int folder, WorkingFileBytesTest isWorkingFile, bool& removed, bool& kept)
{
    // A listing of its own, so that the handle's reading position stays as it was; the entries read
    // with the system call itself, as readdir may allocate.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return false;
    alignas(8) char entries[4096];
    long size = 0;
    while ((size = ::syscall(SYS_getdents64, listed, entries, sizeof entries)) > 0) {
        for (long at = 0; at < size;) {
            // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            std::memcpy(&length, entries + at + 16, sizeof length);
            const char* name = entries + at + 19;
            at += length;
            const std::size_t nameLength = std::strlen(name);
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            struct stat file {};
            const bool working = ::fstatat(folder, name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode)
                                 && file.st_uid == ::geteuid() && isWorkingFile(name, nameLength);
            if (working && ::unlinkat(folder, name, 0) == 0)
                removed = true;
            else if (!working)
                kept = true;
        }
    }
    ::close(listed);
    return size == 0;
}

}  // namespace

void NoteFolderMadeForSignal(const char* path)
{
    g_signalNote.Handle.store(-1);
    g_signalNote.MadeOnly.store(false);
    const std::size_t length = std::strlen(path);
    struct stat made {};
    // Looked at as soon as it is made: whatever lies at the path later is another folder's.
    if (length >= sizeof g_signalNote.Path || ::lstat(path, &made) != 0 || !S_ISDIR(made.st_mode))
        return;
    std::memcpy(g_signalNote.Path, path, length + 1);
    g_signalNote.Device = made.st_dev;
    g_signalNote.Inode = made.st_ino;
    g_signalNote.MadeOnly.store(true);
}

bool RemoveTempFolderInSignal(WorkingFileBytesTest isWorkingFile, const char** path)
{
    const int folder = g_signalNote.Handle.load();
    const bool madeOnly = folder < 0 && g_signalNote.MadeOnly.load();
    if (folder < 0 && !madeOnly)
        return true;
    *path = g_signalNote.Path;
    // Entries removed while the folder is listed may hide others from that listing: it is listed
    // again while a pass removes something, a few times at most. A folder made but not yet held
    // holds nothing of the program's yet.
    constexpr int kPasses = 4;
    bool kept = false;
    bool listed = true;
    for (int pass = 0; !madeOnly && pass < kPasses && listed && !kept; ++pass) {
        bool removed = false;
        listed = RemoveWorkingFilesInSignal(folder, isWorkingFile, removed, kept);
        if (!removed)
            break;
    }
    // Only the folder noted goes, and only while it is empty: another one put at its path stays.
    struct stat at {};
    if (::lstat(g_signalNote.Path, &at) != 0)
        return errno == ENOENT;
    const bool same = S_ISDIR(at.st_mode) && at.st_dev == g_signalNote.Device && at.st_ino == g_signalNote.Inode;
    return same && listed && !kept && ::rmdir(g_signalNote.Path) == 0;
}

namespace {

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
    NoteForSignal(noted);
}

void LetGoTempFolder(const QString& path)
{
    NotedFolder& noted = Noted();
    const std::lock_guard<std::mutex> lock(noted.Mutex);
    g_signalNote.MadeOnly.store(false);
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
