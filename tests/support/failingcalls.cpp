/*
 * Stands in for open, open64, fstat, fstat64, flock, rename, link and mkdir: each first asks Fails
 * whether the call is on the armed folder and chosen to fail, then does the work through another
 * entry (openat, fstatat, renameat, a raw syscall), since calling its own name would call itself
 * again. FailingCalls writes the shared settings under g_lock, and Fails numbers and decides each
 * call under that same lock. The action and the observer run after the lock is let go. g_armed is
 * read without the lock, so a disarmed program pays nothing but that check.
 */
#include "failingcalls.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_armed{false};
std::mutex g_lock;
char g_folder[PATH_MAX + 1];  // the folder's real path, with a trailing "/"
// Bit sets of FailingCalls::Call: the kinds that are numbered, and the kinds that fail at once
// without a number.
unsigned g_calls = 0;
unsigned g_refused = 0;
int g_refusedError = 0;
// Number of the first call to fail; 0 fails none by this rule, and g_onward makes every later
// number fail too.
int g_first = 0;
bool g_onward = false;
int g_error = 0;
std::vector<int> g_failing;  // numbers of further calls that fail
// Points at the live FailingCalls' m_seen without owning it, so the destructor clears it before
// that member dies.
const std::function<void(int)>* g_told = nullptr;
int g_seen = 0;
int g_failed = 0;
// Number before whose call g_action runs; 0 never matches, since numbering starts at 1.
int g_actionAt = 0;
std::function<void()> g_action;
// Set on the thread that runs the action, whose own calls go to the system unchanged.
thread_local bool t_inAction = false;

bool InFolder(std::string_view real) { return real.starts_with(g_folder); }

// True when the path `path` names an entry of g_folder: its folder, resolved, is g_folder or lies
// in it. The entry itself may not exist yet, or be a link, so only its folder is resolved.
bool PathInFolder(const char* path)
{
    if (path == nullptr)
        return false;
    char folder[PATH_MAX];
    // "data/a.txt" resolves "data", "/a.txt" resolves "/", and "a.txt", with no slash, resolves
    // the working folder.
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        if (::getcwd(folder, sizeof folder) == nullptr)
            return false;
    } else {
        const std::size_t length = std::size_t(slash - path);
        if (length >= sizeof folder)
            return false;
        std::memcpy(folder, path, length);
        folder[length] = '\0';
        if (length == 0)
            std::strcpy(folder, "/");
    }
    char real[PATH_MAX + 1];
    if (::realpath(folder, real) == nullptr)
        return false;
    // Both sides end in "/", so the folder itself matches, but a sibling such as "/tmp/dirx" does
    // not match "/tmp/dir/".
    std::strcat(real, "/");
    return InFolder(real);
}

// True when the open file `fd` lies in g_folder.
bool FileInFolder(int fd)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link, target, sizeof target);
    // readlink adds no terminating null, so only `length` bytes are compared.
    return length > 0 && InFolder(std::string_view(target, std::size_t(length)));
}

// Numbers a call of `kind` that `inFolder` tells of, running the action first where it is due;
// true when the call is to fail, with errno set.
template <class InFolderTest> bool Fails(FailingCalls::Call kind, InFolderTest inFolder)
{
    // The action's own calls return here, before the lock, so they are never numbered or failed.
    if (!g_armed || t_inAction)
        return false;
    int number = 0;
    bool fails = false;
    std::function<void()> action;
    const std::function<void(int)>* told = nullptr;
    {
        const std::lock_guard lock(g_lock);
        if (((g_calls | g_refused) & kind) == 0 || !inFolder())
            return false;
        // Refused kinds fail without taking a number, so Seen() does not count them.
        if ((g_refused & kind) != 0) {
            errno = g_refusedError;
            return true;
        }
        number = ++g_seen;
        // Moved out, so the action runs once even if the same number came around again.
        if (number == g_actionAt)
            action = std::move(g_action);
        // With first 3, only call 3 fails; with onward, 3, 4, 5 and on fail; with first 0 and
        // failing {2, 5}, only calls 2 and 5 fail.
        fails = (g_first != 0 && (number == g_first || (number > g_first && g_onward)))
                || std::find(g_failing.begin(), g_failing.end(), number) != g_failing.end();
        if (fails)
            ++g_failed;
        told = g_told;
    }
    if (action) {
        // The action's calls may change errno; the caller sees the value from before it.
        const int saved = errno;
        t_inAction = true;
        action();
        t_inAction = false;
        errno = saved;
    }
    if (told != nullptr)
        (*told)(number);
    // Set last, after the observer, so the caller sees the chosen error.
    if (fails)
        errno = g_error;
    return fails;
}

}  // namespace

FailingCalls::FailingCalls(const QString& folder, unsigned calls, int first, bool onward, int error)
{
    const std::lock_guard lock(g_lock);
    const QByteArray real = QFile::encodeName(QDir(folder).canonicalPath()) + '/';
    std::snprintf(g_folder, sizeof g_folder, "%s", real.constData());
    g_calls = calls;
    g_refused = 0;
    g_first = first;
    g_onward = onward;
    g_error = error;
    g_failing.clear();
    g_told = nullptr;
    g_seen = 0;
    g_failed = 0;
    g_actionAt = 0;
    // Every count and setting is reset, so nothing from an earlier FailingCalls carries over.
    g_action = nullptr;
    g_armed = true;
}

FailingCalls::FailingCalls(const QString& folder, unsigned calls, std::vector<int> failing, int error)
    : FailingCalls(folder, calls, 0, false, error)
{
    const std::lock_guard lock(g_lock);
    // first is 0 here, so only the numbers in the list fail.
    g_failing = std::move(failing);
}

FailingCalls::~FailingCalls()
{
    // Disarmed before the lock is taken, so new calls pass straight through while the rest is
    // cleared.
    g_armed = false;
    const std::lock_guard lock(g_lock);
    g_told = nullptr;
    g_action = nullptr;
}

void FailingCalls::OnEachCall(std::function<void(int number)> seen)
{
    const std::lock_guard lock(g_lock);
    m_seen = std::move(seen);
    g_told = &m_seen;
}

void FailingCalls::RunBefore(int number, std::function<void()> action)
{
    const std::lock_guard lock(g_lock);
    g_actionAt = number;
    g_action = std::move(action);
}

void FailingCalls::Refuse(unsigned calls, int error)
{
    const std::lock_guard lock(g_lock);
    // A refused kind is taken out of numbering, and the new set replaces any earlier one.
    g_calls &= ~calls;
    g_refused = calls;
    g_refusedError = error;
}

int FailingCalls::Seen() const
{
    const std::lock_guard lock(g_lock);
    return g_seen;
}

int FailingCalls::Failed() const
{
    const std::lock_guard lock(g_lock);
    return g_failed;
}

namespace {

int OpenFile(const char* path, int flags, va_list rest)
{
    mode_t mode = 0;
    // Only with O_CREAT or O_TMPFILE does the caller pass a mode. O_TMPFILE carries the
    // O_DIRECTORY bit, so it is compared whole.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = mode_t(va_arg(rest, int));
    if (Fails(FailingCalls::Open, [path] { return PathInFolder(path); }))
        return -1;
    return ::openat(AT_FDCWD, path, flags, mode);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenFile(path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int fd = OpenFile(path, flags, rest);
    va_end(rest);
    return fd;
}

// The C library declares these as throwing nothing.
extern "C" int fstat(int fd, struct stat* info) noexcept
{
    if (Fails(FailingCalls::Fstat, [fd] { return FileInFolder(fd); }))
        return -1;
    // An empty path with AT_EMPTY_PATH makes fstatat describe `fd` itself.
    return ::fstatat(fd, "", info, AT_EMPTY_PATH);
}

extern "C" int fstat64(int fd, struct stat64* info) noexcept
{
    if (Fails(FailingCalls::Fstat, [fd] { return FileInFolder(fd); }))
        return -1;
    return ::fstatat64(fd, "", info, AT_EMPTY_PATH);
}

extern "C" int flock(int fd, int operation) noexcept
{
    if (Fails(FailingCalls::Flock, [fd] { return FileInFolder(fd); }))
        return -1;
    // The raw system call, since flock here is this function itself.
    return int(::syscall(SYS_flock, fd, operation));
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    // Either end in the folder is enough, so a move into or out of it is caught too.
    if (Fails(FailingCalls::Rename, [from, to] { return PathInFolder(from) || PathInFolder(to); }))
        return -1;
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (Fails(FailingCalls::Link, [from, to] { return PathInFolder(from) || PathInFolder(to); }))
        return -1;
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept
{
    if (Fails(FailingCalls::Mkdir, [path] { return PathInFolder(path); }))
        return -1;
    return ::mkdirat(AT_FDCWD, path, mode);
}
