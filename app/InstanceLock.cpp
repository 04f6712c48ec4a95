#include "InstanceLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when process `pid` exists on this machine (one owned by another user included).
bool ProcessExists(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// The file name of the program that the process of procfs folder `process` runs; empty when the
// process is gone or this user may not see its program.
QByteArray ProgramName(const QByteArray& process)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink((process + "/exe").constData(), target, sizeof target);
    if (size <= 0)
        return {};
    QByteArray path(target, size);
    // A program whose file was replaced while it runs (by a new build) is still that program.
    const QByteArrayView replaced(" (deleted)");
    if (path.endsWith(replaced))
        path.chop(replaced.size());
    return path.mid(path.lastIndexOf('/') + 1);
}

// The user that the process of procfs folder `process` runs as (its effective user), read from its
// status, which anybody may read whoever the process belongs to; -1 when the process is gone.
uid_t ProcessUser(const QByteArray& process)
{
    QFile status(QFile::decodeName(process + "/status"));
    if (!status.open(QIODevice::ReadOnly))
        return uid_t(-1);
    // "Uid:" is followed by the real, effective, saved and file-system user.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        const uid_t user = line.mid(4).simplified().split(' ').value(1).toUInt(&ok);
        return ok ? user : uid_t(-1);
    }
    return uid_t(-1);
}

// True when process `pid` runs this program as this user: the one owner of a lock that ends a
// start without a word, since the user already has the program's window.
bool OwnProgramRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    if (ProcessUser(process) != ::geteuid())
        return false;
    const QByteArray name = ProgramName(process);
    return !name.isEmpty() && name == ProgramName("/proc/self");
}

enum class LockUse { Free, Held, Unknown };

// Whether a process holds a lock on the file of inode `inode`, by the kernel's table of file
// locks `table` ("/proc/locks": a line per lock, or per process waiting for one, that names its
// file as MAJOR:MINOR:INODE, the device numbers in hex). QLockFile takes an flock lock, which
// the table lists for as long as the program runs. The device is not compared: on some file
// systems (btrfs subvolumes, overlays) stat reports another device than the table shows, and a
// lock taken on a file of the same inode elsewhere only keeps a lock this start cannot open.
LockUse LockTableUse(const QString& table, ino_t inode)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return LockUse::Unknown;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LockUse::Unknown;
    for (const QByteArray& field : text.simplified().split(' ')) {
        const QList<QByteArray> parts = field.split(':');
        if (parts.size() != 3)
            continue;
        bool major = false;
        bool minor = false;
        bool number = false;
        parts[0].toUInt(&major, 16);
        parts[1].toUInt(&minor, 16);
        if (parts[2].toULongLong(&number) == inode && major && minor && number)
            return LockUse::Held;
    }
    return LockUse::Free;
}

// True when the kernel's table of file locks `table` shows a process holding the file `path`.
bool LockHeld(const QString& table, const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && LockTableUse(table, info.st_ino) == LockUse::Held;
}

// Removes the lock file `path` that no program holds. QLockFile first locks the file itself, so
// that a program still holding it keeps it, and that needs the file open for writing. A lock
// this user may not write (mode 000, or another user's lock of mode 600) cannot be checked so:
// it is removed directly, when the folder allows, only if the kernel's table of file locks
// `lockTable` shows that no process holds it.
bool RemoveStaleLock(QLockFile& lock, const QString& path, const QString& lockTable)
{
    if (lock.removeStaleLockFile())
        return true;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);  // it opens for writing: QLockFile found it held, or the folder read-only
        return false;
    }
    if ((errno != EACCES && errno != EPERM) || LockTableUse(lockTable, info.st_ino) != LockUse::Free)
        return false;
    // The file removed is the one found free, not a lock that a start has made since.
    struct stat now {};
    return ::lstat(name.constData(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino
           && ::unlink(name.constData()) == 0;
}

// Why the lock file `path`, which is not this user's running program, holds the start back, and
// what the user can do. `readable` tells whether its owner `pid` on computer `host` could be read.
QString HeldBackReason(const QString& path, const QString& lockTable, bool readable, bool here, const QString& host,
                       qint64 pid)
{
    const QString file = QDir::toNativeSeparators(path);
    if (LockHeld(lockTable, path))
        return QStringLiteral("The lock file\n%1\nis held by a program that runs on this computer, perhaps PERM-SIM "
                              "started from this folder by another user. Start PERM-SIM again when that program has "
                              "ended.")
            .arg(file);
    if (readable && !here)
        return QStringLiteral("PERM-SIM seems to run from this folder on the computer \"%1\": the lock file\n%2\nsays "
                              "so. If PERM-SIM does not run there, delete that file and start PERM-SIM again.")
            .arg(host, file);
    if (readable && ProcessExists(pid))
        return QStringLiteral(
                   "The lock file\n%1\nholds PERM-SIM back: the process it names runs on this computer, "
                   "but it is not PERM-SIM started by you. If no PERM-SIM runs from this folder, delete that "
                   "file and start PERM-SIM again.")
            .arg(file);
    return QStringLiteral("The lock file\n%1\nholds PERM-SIM back, but the program that wrote it cannot be found on "
                          "this computer. If no PERM-SIM runs from this folder, delete that file and start PERM-SIM "
                          "again.")
        .arg(file);
}

}  // namespace

InstanceLock::InstanceLock(std::chrono::milliseconds unreadableLockAge, const QString& lockTable)
    : m_unreadableLockAge(unreadableLockAge), m_lockTable(lockTable)
{
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::Acquire(const QString& folder)
{
    m_reason.clear();
    const QString path = QDir(folder).filePath(QStringLiteral("PERM_SIM.lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // A program may run for days: a live owner keeps its lock whatever its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() != QLockFile::LockFailedError)
        return Result::Unavailable;

    if (!lock->isLocked()) {
        qint64 pid = 0;
        QString host;
        QString program;
        const bool readable = lock->getLockInfo(&pid, &host, &program);
        const bool here = readable && (host.isEmpty() || host == QSysInfo::machineHostName());
        // This user's program runs from the folder: the user has its window already.
        if (here && OwnProgramRuns(pid))
            return Result::HeldElsewhere;
        const QDateTime written = QFileInfo(path).lastModified();
        const bool old = written.isValid()
                         && written.msecsTo(QDateTime::currentDateTime()) >= qint64(m_unreadableLockAge.count());
        if (!readable && old && RemoveStaleLock(*lock, path, m_lockTable))
            lock->tryLock(0);
        if (!lock->isLocked()) {
            m_reason = HeldBackReason(path, m_lockTable, readable, here, host, pid);
            return Result::Unconfirmed;
        }
    }
    m_lock = std::move(lock);  // a lock held before is given up only now
    return Result::Acquired;
}

void InstanceLock::Release() { m_lock.reset(); }
