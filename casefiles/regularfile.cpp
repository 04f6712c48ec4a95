#include "regularfile.h"

#include "fileatpath.h"
#include "tempfolder.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

FileResult OpenRegularFile(QFile& file, const QString& path, qint64 maxBytes)
{
    file.close();
    // A working file is read through the temporary folder the start made, never through what
    // another user put in its place.
    QString why;
    const QString through = TempFolderFilePath(path, &why);
    if (through.isEmpty())
        return FileResult::Failure(QStringLiteral("\"%1\" could not be opened: %2").arg(NameOf(path), why));
    // Non-blocking, so that opening a pipe does not wait for a writer; the flag is cleared
    // once the file is known to be a regular one.
    const int fd = ::open(QFile::encodeName(through).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileResult::Failure(QStringLiteral("\"%1\" could not be opened: %2")
                                       .arg(NameOf(path), QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const mode_t mode = status.st_mode;
        ::close(fd);
        return FileResult::Failure(
            QStringLiteral("\"%1\" is %2, not a file PERM-SIM can read").arg(NameOf(path), FileKindName(mode)));
    }
    if (status.st_size > maxBytes) {
        ::close(fd);
        return FileResult::Failure(QStringLiteral("\"%1\" is too large to be a PERM-SIM file").arg(NameOf(path)));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be opened: %2").arg(NameOf(path), file.errorString()));
    }
    return {};
}

FileResult LoadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    QFile file;
    FileResult opened = OpenRegularFile(file, path, maxBytes);
    if (!opened.ok)
        return opened;
    // Room for the size found at the open and one byte more, which shows whether the file grew
    // since; a growing file is read no further than one byte past the limit.
    QByteArray read(std::min(file.size(), maxBytes) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        const qint64 got = file.read(read.data() + filled, read.size() - filled);
        if (got < 0)
            return FileResult::Failure(
                QStringLiteral("\"%1\" could not be read: %2").arg(NameOf(path), file.errorString()));
        filled += qsizetype(got);
        if (got == 0 || filled > maxBytes)
            break;
        if (filled == read.size())
            read.resize(std::min<qint64>(2 * read.size(), maxBytes + 1));
    }
    if (filled > maxBytes)
        return FileResult::Failure(QStringLiteral("\"%1\" is too large to be a PERM-SIM file").arg(NameOf(path)));
    read.resize(filled);
    bytes = std::move(read);
    return {};
}

FileStamp StampOf(const QFile& file)
{
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0)
        return {};
    const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec); };
    return {qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

bool SameStamp(const FileStamp& before, const FileStamp& after) { return before.Size >= 0 && before == after; }

FileResult ChangedWhileRead(const QString& path)
{
    return FileResult::Failure(QStringLiteral("\"%1\" changed while it was being read; try again").arg(NameOf(path)));
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

FileBytes::~FileBytes() { Release(); }

bool FileBytes::Reserve(std::size_t capacity)
{
    Release();
    void* memory = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    // Huge pages where the system has them: a long case's file is tens of megabytes, and fresh
    // memory taken a 4 KB page at a time can cost far more than the read itself (half a second
    // against 15 ms for 96 MB on a busy virtual machine).
    ::madvise(memory, capacity, MADV_HUGEPAGE);
    m_data = static_cast<char*>(memory);
    m_capacity = capacity;
    return true;
}

void FileBytes::Release()
{
    if (m_data != nullptr)
        ::munmap(m_data, m_capacity);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

FileResult ReadWholeFile(const QString& path, qint64 maxBytes, FileBytes& bytes)
{
    QFile file;
    FileResult opened = OpenRegularFile(file, path, maxBytes);
    if (!opened.ok)
        return opened;
    const FileStamp before = StampOf(file);
    if (before.Size < 0 || before.Size > maxBytes)
        return ChangedWhileRead(path);
    // One byte more than the size, so that a file that grew since the open shows it.
    FileBytes read;
    const std::size_t room = std::size_t(before.Size) + 1;
    if (!read.Reserve(room))
        return FileResult::NoMemoryToRead(NameOf(path));
    while (read.m_size < room) {
        const ssize_t got = ::read(file.handle(), read.m_data + read.m_size, room - read.m_size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileResult::Failure(QStringLiteral("\"%1\" could not be read: %2")
                                           .arg(NameOf(path), QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0)
            break;
        read.m_size += std::size_t(got);
    }
    // A file cut short reads fewer bytes than its size, one that grew more; one rewritten in
    // place keeps its size but not its times.
    if (read.m_size != std::size_t(before.Size) || !SameStamp(before, StampOf(file)))
        return ChangedWhileRead(path);
    bytes = std::move(read);
    return {};
}
