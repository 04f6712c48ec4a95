#include "mappedfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Named(const QString& path) { return QFileInfo(path).fileName(); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

FileResult OpenRegularFile(const QString& path, long long maxBytes, int& fd, long long& size)
{
    // Opened without blocking, so a pipe or a device is refused instead of waited on.
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0)
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be opened: %2").arg(Named(path), SystemError(errno)));
    struct stat info {};
    // The file itself is checked, after it is open: a link swapped in between cannot slip by.
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        return FileResult::Failure(QStringLiteral("\"%1\" is not a file").arg(Named(path)));
    }
    if (info.st_size > maxBytes) {
        ::close(opened);
        return FileResult::Failure(QStringLiteral("\"%1\" is too large to be a PERM-SIM file").arg(Named(path)));
    }
    fd = opened;
    size = info.st_size;
    return {};
}

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close()
{
    if (m_address != nullptr)
        ::munmap(m_address, m_bytes.size());
    m_address = nullptr;
    m_bytes = {};
}

FileResult MappedFile::Open(const QString& path, long long maxBytes)
{
    Close();
    int fd = -1;
    long long size = 0;
    FileResult opened = OpenRegularFile(path, maxBytes, fd, size);
    if (!opened.ok)
        return opened;
    if (size == 0) {
        ::close(fd);
        return {};
    }
    void* address = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    const int error = errno;
    ::close(fd);
    if (address == MAP_FAILED)
        return FileResult::Failure(
            QStringLiteral("\"%1\" could not be read: %2").arg(Named(path), SystemError(error)));
    // The whole file is read at once, by several threads for a long results block.
    ::madvise(address, std::size_t(size), MADV_WILLNEED);
    m_address = address;
    m_bytes = std::string_view(static_cast<const char*>(address), std::size_t(size));
    return {};
}
