/*
 * Stands in for write: while a FillingDisk lives, writes to files under its folder draw on one
 * shared count of bytes, and the other writes pass through unchanged. The lock keeps the room
 * count and the refusal tally in step across threads.
 */
#include "fillingdisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_filling{false};
std::mutex g_lock;
std::string g_folder;  // the folder's real path, with a trailing "/"
std::size_t g_room = 0;
std::size_t g_refused = 0;

// True when `fd` is a file under g_folder.
bool InFolder(int fd)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 && std::string_view(target, std::size_t(length)).starts_with(g_folder);
}

}  // namespace

FillingDisk::FillingDisk(const QString& folder, std::size_t room)
{
    const std::lock_guard lock(g_lock);
    g_folder = QFile::encodeName(QDir(folder).canonicalPath()).toStdString() + '/';
    g_room = room;
    g_refused = 0;
    g_filling = true;
}

FillingDisk::~FillingDisk() { g_filling = false; }

std::size_t FillingDisk::Refused() const
{
    const std::lock_guard lock(g_lock);
    return g_refused;
}

extern "C" ssize_t write(int fd, const void* data, size_t bytes)
{
    std::size_t taken = bytes;
    // A write of 0 bytes is never refused, even with no room left.
    if (g_filling && bytes > 0) {
        const std::lock_guard lock(g_lock);
        if (InFolder(fd)) {
            if (g_room == 0) {
                ++g_refused;
                errno = ENOSPC;
                return -1;
            }
            // With 10 bytes left, a write of 25 takes 10 and returns 10; the next one fails with
            // ENOSPC.
            taken = std::min(bytes, g_room);
            g_room -= taken;
        }
    }
    // The raw system call, since write here is this function itself.
    return ::syscall(SYS_write, fd, data, taken);
}
