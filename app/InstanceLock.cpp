#include "InstanceLock.h"

#include "fileatpath.h"
#include "textfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A lock that goes or changes while it is looked at, or a stale one removed, gives another try;
// a start that makes its lock meanwhile is then found.
constexpr int kAttempts = 3;

// True when process `pid` exists on this machine (one owned by another user included).
bool ProcessExists(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The path of the program that the process of procfs folder `process` runs; empty when the
// process is gone or this user may not see its program.
QByteArray ProgramPath(const QByteArray& process)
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
    return path;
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

// What lies at a lock file's path, looked at without following a link and read without waiting.
struct LockView {
    enum class Kind {
        Gone,        // nothing lies there
        Changed,     // it was replaced while it was looked at
        NotALock,    // no regular file, or one larger than a lock
        Unreadable,  // a lock whose owner cannot be read (empty, garbled, or not readable to this user)
        Readable,    // a lock naming its owner
    };
    Kind kind = Kind::Gone;
    // An unreadable lock that was read: its first line names no process, which no lock this
    // program writes does (it leaves its lock empty where it cannot write its owner).
    bool garbled = false;
    struct stat info {};  // of the path itself
    qint64 pid = 0;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
};

// True when the path `name` names the file that `info` describes.
bool SameFileAt(const QByteArray& name, const struct stat& info)
{
    struct stat now {};
    return ::lstat(name.constData(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino;
}

// Looks at the lock file `name` without following a link or waiting (ReadFileAtPath): a pipe put
// there would make an open for reading wait for a writer, and a huge file would be read for long.
LockView ViewLock(const QByteArray& name)
{
    LockView view;
    const FileAtPath at = ReadFileAtPath(QFile::decodeName(name), InstanceLock::kMaxLockBytes);
    view.info = at.info;
    switch (at.kind) {
    case FileAtPath::Kind::Gone:
        view.kind = LockView::Kind::Gone;
        return view;
    case FileAtPath::Kind::Changed:
        view.kind = LockView::Kind::Changed;
        return view;
    case FileAtPath::Kind::NotSmallFile:
        view.kind = LockView::Kind::NotALock;
        return view;
    case FileAtPath::Kind::Unreadable:
        view.kind = LockView::Kind::Unreadable;
        return view;
    case FileAtPath::Kind::Read:
        break;
    }
    // The lines of QLockFile: process number, program, computer, then machine and boot where given.
    const QList<QByteArray> lines = at.bytes.split('\n');
    bool ok = false;
    view.pid = lines.value(0).toLongLong(&ok);
    view.kind = ok && view.pid > 0 ? LockView::Kind::Readable : LockView::Kind::Unreadable;
    view.garbled = view.kind == LockView::Kind::Unreadable && !at.bytes.isEmpty();
    view.host = QString::fromUtf8(lines.value(2));
    view.machineId = lines.value(3);
    view.bootId = lines.value(4);
    return view;
}

// True when the lock `view` was written on this computer.
bool WrittenHere(const LockView& view)
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!view.machineId.isEmpty() && !machine.isEmpty())
        return view.machineId == machine;
    return view.host.isEmpty() || view.host == QSysInfo::machineHostName();
}

// What the process that a lock written on this computer names is to this start.
enum class Owner {
    Gone,          // no such process runs since this computer started
    OwnProgram,    // this user's program, started from the same file as this one
    OtherProgram,  // a process that runs another program
    Undetermined,  // this program run by another user, or a process whose program cannot be seen
};

Owner OwnerOf(const LockView& view)
{
    if (!view.bootId.isEmpty() && view.bootId != QSysInfo::bootUniqueId())
        return Owner::Gone;
    if (!ProcessExists(view.pid))
        return Owner::Gone;
    const QByteArray process = "/proc/" + QByteArray::number(view.pid);
    const QByteArray program = ProgramPath(process);
    if (program.isEmpty())
        return Owner::Undetermined;
    // The path, not the file name alone: the same program started from another folder runs
    // from another program folder with a lock of its own.
    if (program != ProgramPath("/proc/self"))
        return Owner::OtherProgram;
    return ProcessUser(process) == ::geteuid() ? Owner::OwnProgram : Owner::Undetermined;
}

// True when this process runs in the initial PID namespace, as the link `pidNamespace` names it.
bool InInitialPidNamespace(const QString& pidNamespace)
{
    char target[64];
    const ssize_t size = ::readlink(QFile::encodeName(pidNamespace).constData(), target, sizeof target);
    return size > 0 && QByteArrayView(target, size) == QByteArrayView(InstanceLock::kInitialPidNamespace);
}

enum class LockUse {
    Free,       // no process holds the file
    Held,       // a process holds it
    MaybeHeld,  // a process holds a file of its inode number on a device that stat does not name
    Hidden,     // the table is read in a PID namespace that does not see every holder
    Unknown,    // the table cannot be read
};

// Whether a process holds a lock on the file `file`, by the kernel's table of file locks `table`
// ("/proc/locks": a line per lock, or per process waiting for one, that names its file as
// MAJOR:MINOR:INODE, the device numbers in hex). The program's flock lock is listed for as long as
// it runs, but only to readers whose PID namespace sees the holder, so a table read elsewhere than
// in the initial namespace counts as hidden. On some file systems (btrfs subvolumes, overlays)
// stat reports another device than the table shows: a lock of the same inode number on another
// device may be this file's.
LockUse LockTableUse(const QString& table, const QString& pidNamespace, const struct stat& file)
{
    if (!InInitialPidNamespace(pidNamespace))
        return LockUse::Hidden;
    QFile reader(table);
    if (!reader.open(QIODevice::ReadOnly))
        return LockUse::Unknown;
    const QByteArray text = reader.readAll();
    if (reader.error() != QFileDevice::NoError)
        return LockUse::Unknown;
    bool maybe = false;
    for (const QByteArray& field : text.simplified().split(' ')) {
        const QList<QByteArray> parts = field.split(':');
        if (parts.size() != 3)
            continue;
        bool majorRead = false;
        bool minorRead = false;
        bool inodeRead = false;
        const uint majorNumber = parts[0].toUInt(&majorRead, 16);
        const uint minorNumber = parts[1].toUInt(&minorRead, 16);
        const qulonglong inode = parts[2].toULongLong(&inodeRead);
        if (!majorRead || !minorRead || !inodeRead || inode != file.st_ino)
            continue;
        if (majorNumber == major(file.st_dev) && minorNumber == minor(file.st_dev))
            return LockUse::Held;
        maybe = true;
    }
    return maybe ? LockUse::MaybeHeld : LockUse::Free;
}

// Removes the stale lock file `name`, looked at as `info`, that no program holds. A lock this user
// may open for writing is proved free by taking its flock lock, which its program holds while it
// runs. Where `askTable`, a lock this user may not write (mode 000, or another user's lock) is
// removed directly, when the folder allows, only if the kernel's table of file locks shows that no
// process holds it. The file removed is the one looked at, never a lock a start has made since.
bool RemoveStaleLock(const QByteArray& name, const struct stat& info, bool askTable, const QString& table,
                     const QString& pidNamespace)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened {};
        const bool removed = ::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino
                             && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFileAt(name, info)
                             && ::unlink(name.constData()) == 0;
        ::close(fd);
        return removed;
    }
    if ((errno != EACCES && errno != EPERM) || !askTable || LockTableUse(table, pidNamespace, info) != LockUse::Free)
        return false;
    return SameFileAt(name, info) && ::unlink(name.constData()) == 0;
}

// Why the lock file `path`, looked at as `view`, holds the start back, and what the user can do.
QString HeldBackReason(const QString& path, const LockView& view, LockUse use)
{
    const QString file = QDir::toNativeSeparators(path);
    const bool readable = view.kind == LockView::Kind::Readable;
    if (view.kind == LockView::Kind::NotALock)
        return QStringLiteral("The lock file\n%1\nholds PERM-SIM back, but it is not a file that PERM-SIM writes. "
                              "Delete that file and start PERM-SIM again.")
            .arg(file);
    if (view.garbled)
        return QStringLiteral("The file\n%1\nholds PERM-SIM back, but it is not a lock that PERM-SIM wrote: its first "
                              "line names no process. Delete that file, or ask its owner, %2, to delete it, then "
                              "start PERM-SIM again.")
            .arg(file, FileOwnerName(view.info.st_uid));
    // The program that made the lock file is its owner's: the user's own PERM-SIM, whose lock could
    // not name it (a full disk), is told as the user's, not as another user's.
    const QString maker = view.info.st_uid == ::geteuid() ? QStringLiteral("you") : FileOwnerName(view.info.st_uid);
    if (use == LockUse::Held)
        return QStringLiteral("The lock file\n%1\nis held by a program that runs on this computer, perhaps PERM-SIM "
                              "started from this folder by %2. Start PERM-SIM again when that program has ended.")
            .arg(file, maker);
    if (use == LockUse::MaybeHeld)
        return QStringLiteral("The lock file\n%1\nmay be held by a program that runs on this computer, perhaps "
                              "PERM-SIM started from this folder by %2. If no PERM-SIM runs from this folder, delete "
                              "that file and start PERM-SIM again.")
            .arg(file, maker);
    // Processes of other PID namespaces (containers, sandboxes) are neither seen nor listed as
    // holders from inside one.
    if (use == LockUse::Hidden)
        return QStringLiteral("The lock file\n%1\nmay belong to a PERM-SIM that runs from this folder. This start "
                              "runs in a container or a sandbox, from where it cannot see every program that runs on "
                              "this computer. Start PERM-SIM again once no PERM-SIM runs from this folder, or start "
                              "it outside the container or sandbox.")
            .arg(file);
    if (readable && !WrittenHere(view))
        return QStringLiteral("PERM-SIM seems to run from this folder on the computer \"%1\": the lock file\n%2\nsays "
                              "so. If PERM-SIM does not run there, delete that file and start PERM-SIM again.")
            .arg(view.host, file);
    if (readable && ProcessExists(view.pid))
        return QStringLiteral(
                   "The lock file\n%1\nholds PERM-SIM back: the process it names runs on this computer, "
                   "but it is not PERM-SIM started by you from this folder. If no PERM-SIM runs from this folder, "
                   "delete that file and start PERM-SIM again.")
            .arg(file);
    return QStringLiteral("The lock file\n%1\nholds PERM-SIM back, but the program that wrote it cannot be found on "
                          "this computer. If no PERM-SIM runs from this folder, delete that file and start PERM-SIM "
                          "again.")
        .arg(file);
}

// Why no lock could be made at `path`, the error `error` of the step that failed, and what the user
// can do about that error.
QString NoLockReason(const QString& path, int error)
{
    return QStringLiteral("The lock file\n%1\ncannot be made: %2.\n\nPERM-SIM runs only with its lock file, which "
                          "keeps a second PERM-SIM from using the same folder. %3")
        .arg(QDir::toNativeSeparators(path), WriteFailureReason(error), ProgramFolderAdvice(error));
}

// What the program writes into its lock, in the lines of QLockFile so that every build of the
// program reads them: process number, program, computer, machine and boot.
QByteArray LockContents()
{
    const QByteArray program = ProgramPath("/proc/self");
    return QByteArray::number(qint64(::getpid())) + '\n' + program.mid(program.lastIndexOf('/') + 1) + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
           + '\n';
}

}  // namespace

InstanceLock::InstanceLock(std::chrono::milliseconds unreadableLockAge, const QString& lockTable,
                           const QString& pidNamespace)
    : m_unreadableLockAge(unreadableLockAge), m_lockTable(lockTable), m_pidNamespace(pidNamespace)
{
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const QString& folder)
{
    m_reason.clear();
    const QString path = QDir(folder).filePath(QStringLiteral("PERM_SIM.lock"));
    const QByteArray name = QFile::encodeName(path);
    // Written before the lock is made, so that nothing between the making and the holding of the
    // lock can fail but the system's calls.
    const QByteArray contents = LockContents();
    LockView view;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            m_reason = NoLockReason(path, errno);
            return Result::Unavailable;
        }
        if (fd >= 0) {
            // Held from before anything is written, so that no start takes a lock being written.
            // A lock not held would be no lock: the file made goes again.
            struct stat made {};
            if (::fstat(fd, &made) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                m_reason = NoLockReason(path, errno);
                if (made.st_ino != 0 && SameFileAt(name, made))
                    ::unlink(name.constData());
                ::close(fd);
                return Result::Unavailable;
            }
            // A lock whose owner cannot be written (a full disk, a quota) is still held: a later
            // start finds it held and stays out. Left empty, it names no process by mistake.
            if (WriteAllBytes(fd, contents.constData(), std::size_t(contents.size())) != 0)
                (void)::ftruncate(fd, 0);
            Release();  // a lock held before is given up only now
            m_path = path;
            m_fd = fd;
            m_device = made.st_dev;
            m_inode = made.st_ino;
            if (name.size() < qsizetype(sizeof m_signalPath)) {
                std::memcpy(m_signalPath, name.constData(), std::size_t(name.size()) + 1);
                m_signalHeld = true;
            }
            return Result::Acquired;
        }

        view = ViewLock(name);
        if (view.kind == LockView::Kind::Gone || view.kind == LockView::Kind::Changed)
            continue;
        if (view.kind == LockView::Kind::NotALock)
            break;
        const bool readable = view.kind == LockView::Kind::Readable;
        const Owner owner = readable && WrittenHere(view) ? OwnerOf(view) : Owner::Undetermined;
        // This user's program runs from the folder: the user has its window already.
        if (owner == Owner::OwnProgram)
            return Result::HeldElsewhere;
        const QDateTime written = QDateTime::fromMSecsSinceEpoch(qint64(view.info.st_mtim.tv_sec) * 1000
                                                                 + view.info.st_mtim.tv_nsec / 1000000);
        const bool old = written.msecsTo(QDateTime::currentDateTime()) >= qint64(m_unreadableLockAge.count());
        // A lock naming a live process of another program is taken over only where its flock lock
        // proves it free; a killed program's lock, readable or not, as an unreadable old one is.
        const bool stale = owner == Owner::Gone || owner == Owner::OtherProgram || (!readable && old);
        if (!stale || !RemoveStaleLock(name, view.info, owner != Owner::OtherProgram, m_lockTable, m_pidNamespace))
            break;
    }
    const bool lockFile = view.kind == LockView::Kind::Readable || view.kind == LockView::Kind::Unreadable;
    m_reason =
        HeldBackReason(path, view, lockFile ? LockTableUse(m_lockTable, m_pidNamespace, view.info) : LockUse::Unknown);
    return Result::Unconfirmed;
}

void InstanceLock::Release()
{
    m_signalHeld = false;
    if (m_fd < 0)
        return;
    // The file removed is the lock this object made, never one put in its place.
    struct stat lock {};
    lock.st_dev = m_device;
    lock.st_ino = m_inode;
    const QByteArray name = QFile::encodeName(m_path);
    if (SameFileAt(name, lock))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void InstanceLock::RemoveInSignal() const
{
    if (!m_signalHeld.load())
        return;
    struct stat at {};
    if (::lstat(m_signalPath, &at) == 0 && at.st_dev == m_device && at.st_ino == m_inode)
        ::unlink(m_signalPath);
}
