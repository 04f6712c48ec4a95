#include "InstanceLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when process `pid` exists on this machine (one owned by another user included).
bool ProcessExists(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// Removes the lock file `path` that no program is proved to hold. QLockFile first locks the file
// itself, so that a program still holding it keeps it, and that needs the file open for writing.
// A lock this user may not write (mode 000, or read-only) cannot be checked so: old and without
// an owner anybody can read, it proves nothing, and is removed directly when the folder allows.
bool RemoveStaleLock(QLockFile& lock, const QString& path)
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
    return (errno == EACCES || errno == EPERM) && ::unlink(name.constData()) == 0;
}

}  // namespace

InstanceLock::InstanceLock(std::chrono::milliseconds unreadableLockAge) : m_unreadableLockAge(unreadableLockAge) {}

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
        // The lock file would have been taken over had its owner been gone from this machine.
        if (here && ProcessExists(pid))
            return Result::HeldElsewhere;
        const QDateTime written = QFileInfo(path).lastModified();
        const bool old = written.isValid()
                         && written.msecsTo(QDateTime::currentDateTime()) >= qint64(m_unreadableLockAge.count());
        if (!readable && old && RemoveStaleLock(*lock, path))
            lock->tryLock(0);
        if (!lock->isLocked()) {
            const QString file = QDir::toNativeSeparators(path);
            m_reason = readable && !here
                           ? QStringLiteral("PERM-SIM seems to run from this folder on the computer \"%1\": the lock "
                                            "file\n%2\nsays so. If PERM-SIM does not run there, delete that file "
                                            "and start PERM-SIM again.")
                                 .arg(host, file)
                           : QStringLiteral("The lock file\n%1\nholds PERM-SIM back, but the program that wrote it "
                                            "cannot be found on this computer. If no PERM-SIM runs from this folder, "
                                            "delete that file and start PERM-SIM again.")
                                 .arg(file);
            return Result::Unconfirmed;
        }
    }
    m_lock = std::move(lock);  // a lock held before is given up only now
    return Result::Acquired;
}

void InstanceLock::Release() { m_lock.reset(); }
