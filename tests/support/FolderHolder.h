// A folder held as a running program holds its temporary folder: an flock lock on the folder's own
// descriptor, which no file removed or renamed undoes.
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

/// @brief Holds the folder at a path for as long as it lives, as another running PERM-SIM would.
class FolderHolder {
public:
    explicit FolderHolder(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;
    /// Takes the hold; false when the folder cannot be opened or another holds it.
    bool Hold() const { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

/// True when a program holds the folder at `path`, so that a later start cannot hold it.
inline bool HeldByAProgram(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace testsupport
