/*
 * Reads and replaces files at paths other users may change without following links or blocking,
 * and turns a st_mode, st_uid or errno into text for the user. SaveFileBytesNoFollow makes a fresh
 * temporary name with O_EXCL, then writes, syncs, closes and renames it over the target, and
 * unlinks it on any failure. ReadFileAtPath looks with lstat first, opens with O_NOFOLLOW and
 * O_NONBLOCK, then compares device and inode so the bytes come from the file it looked at.
 * FileKindName, FileOwnerName and ProgramFolderAdvice do the wording.
 */
#include "fileatpath.h"

#include "textfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Names tried for a temporary file beside the target: another user may have put something at
// each, and a name taken is never opened.
constexpr int kTemporaryNameAttempts = 16;

}  // namespace

bool SaveFileBytesNoFollow(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [error](int code) {
        if (error)
            *error = WriteFailureReason(code);
        return false;
    };
    QByteArray part;
    int fd = -1;
    // Each try takes a random base-36 name. O_EXCL with O_NOFOLLOW refuses any name already
    // present, a link included, so only EEXIST moves on to the next name and any other error ends
    // the save at once.
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        part = name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    // All the names tried were taken, so this is reported as EEXIST.
    if (fd < 0)
        return failed(EEXIST);
    // A file the user made private stays private; what is not the user's own gives nothing.
    struct stat replaced {};
    // The mode is copied only from a regular file this user owns. lstat does not follow a link at
    // the target, so a link's destination lends no permissions. The fchmod result is not checked,
    // so a failure leaves the mode that open gave.
    if (::lstat(name.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode) && replaced.st_uid == ::geteuid())
        ::fchmod(fd, replaced.st_mode & 07777);
    // The first error wins: a close failure is recorded only when writing and fsync succeeded, and
    // the rename runs only when all went well, so the target is replaced only by a complete,
    // synced file.
    int code = WriteAllBytes(fd, bytes.constData(), std::size_t(bytes.size()));
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(part.constData(), name.constData()) != 0)
        code = errno;
    // On any failure the temporary file is unlinked by its own name, and the target keeps what it
    // had.
    if (code != 0) {
        ::unlink(part.constData());
        return failed(code);
    }
    return true;
}

FileAtPath ReadFileAtPath(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    FileAtPath at;
    // lstat describes the path itself, so a link there is seen as a link and becomes NotSmallFile
    // below. Only ENOENT counts as Gone.
    if (::lstat(name.constData(), &at.info) != 0) {
        at.error = errno;
        at.kind = errno == ENOENT ? FileAtPath::Kind::Gone : FileAtPath::Kind::Unreadable;
        return at;
    }
    if (!S_ISREG(at.info.st_mode) || at.info.st_size > maxBytes) {
        at.kind = FileAtPath::Kind::NotSmallFile;
        return at;
    }
    // O_NONBLOCK keeps a pipe swapped in after lstat from making the open wait for a writer.
    // O_NOFOLLOW fails with ELOOP on a link put there; that and ENOENT both mean the path changed
    // between the look and the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        at.error = errno;
        at.kind = errno == ENOENT || errno == ELOOP ? FileAtPath::Kind::Changed : FileAtPath::Kind::Unreadable;
        return at;
    }
    struct stat opened {};
    // Device and inode must match what lstat saw; otherwise the file opened is another one put at
    // the path meanwhile.
    if (::fstat(fd, &opened) != 0 || opened.st_dev != at.info.st_dev || opened.st_ino != at.info.st_ino) {
        ::close(fd);
        at.kind = FileAtPath::Kind::Changed;
        return at;
    }
    // Room for the size looked at and one byte more, which shows whether the file grew since.
    QByteArray bytes(qsizetype(at.info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    // The loop ends at EOF or once maxBytes + 1 bytes are in, and the buffer doubles when full but
    // never beyond maxBytes + 1. For a 10-byte file with maxBytes 100: 11 bytes are allocated, a
    // read returns 10, the next returns 0, and got is 10.
    while (got <= maxBytes) {
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(bytes.size()), maxBytes + 1)));
        const ssize_t read = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            at.error = errno;
            ::close(fd);
            at.kind = FileAtPath::Kind::Unreadable;
            return at;
        }
        if (read == 0)
            break;
        got += read;
    }
    ::close(fd);
    // The bytes read are dropped, and the file is reported as for one found too large by lstat.
    if (got > maxBytes) {  // it grew since it was looked at
        at.kind = FileAtPath::Kind::NotSmallFile;
        return at;
    }
    // The buffer is cut back to the bytes actually read, which drops the spare byte, or the slack
    // left by a file that shrank.
    bytes.truncate(got);
    at.bytes = std::move(bytes);
    at.kind = FileAtPath::Kind::Read;
    return at;
}

QString FileKindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    // A symbolic link and any other type fall through to this text.
    return QStringLiteral("no regular file");
}

QString FileOwnerName(uid_t owner)
{
    passwd account{};
    passwd* found = nullptr;
    // Room for the account's line of the password database; a longer one goes unnamed.
    char buffer[4096];
    // getpwuid_r keeps the entry's strings in `buffer`. A zero return with a null `found` means no
    // entry, and an empty name is treated the same, so only the number is shown.
    if (::getpwuid_r(owner, &account, buffer, sizeof buffer, &found) == 0 && found != nullptr
        && found->pw_name != nullptr && found->pw_name[0] != '\0')
        return QStringLiteral("\"%1\" (user number %2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(owner);
    return QStringLiteral("user number %1").arg(owner);
}

QString ProgramFolderAdvice(int error)
{
    // ENOLCK, EOPNOTSUPP and ENOSYS share the file-lock advice, and EACCES and EPERM share the
    // access advice.
    switch (error) {
    case ENOSPC:
        return QStringLiteral("Make room on the disk, then start PERM-SIM again.");
    case EDQUOT:
        return QStringLiteral("Make room within your disk quota, or ask the computer's administrator for a larger "
                              "one, then start PERM-SIM again.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Ask the computer's administrator for write access to the folder, then start PERM-SIM "
                              "again.");
    case EROFS:
        return QStringLiteral("The folder lies on a disk that is read-only: copy PERM-SIM into a folder you may "
                              "write to, then start PERM-SIM again from there.");
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
        return QStringLiteral("The folder lies on a file system that keeps no file locks, as some network and "
                              "removable disks do not: copy PERM-SIM into a folder on a local disk, or ask the "
                              "computer's administrator to turn file locks on, then start PERM-SIM again.");
    default:
        return QStringLiteral("Mend what the error names, or ask the computer's administrator to, then start "
                              "PERM-SIM again.");
    }
}
