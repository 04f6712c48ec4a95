/*
 * Finds the folder "ps6tmp" beside the running executable and hands a callback a path into it.
 * runInWorkFolder chains findWorkFolder and runInFolder; HeldFolder opens the folder and gives a
 * /proc/self/fd path to its descriptor, which stays open until the callback returns, so files are
 * reached through the folder opened rather than its name.
 */
#include "workfolder.h"

#include "hooks.h"

#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pmsd {

bool findWorkFolder(std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        // The host path is empty here, so the text starts with the blank.
        showMessage(" cannot be found.");
        return false;
    }
    folder = exe.parent_path() / "ps6tmp";
    return true;
}

HeldFolder::HeldFolder(const std::filesystem::path& folder)
{
    // O_NOFOLLOW refuses a link as the last part of the path; O_DIRECTORY refuses anything that is
    // not a folder.
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    // The owner is checked on the descriptor already open, so it is the same folder the returned
    // path will reach.
    if (handle < 0 || ::fstat(handle, &info) != 0 || info.st_uid != ::geteuid()) {
        if (handle >= 0)
            ::close(handle);
        showMessage(folder.string() + " cannot be found.");
        return;
    }
    m_handle = handle;
    m_path = "/proc/self/fd/" + std::to_string(handle);
}

HeldFolder::~HeldFolder()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

bool runInFolder(const std::filesystem::path& folder, void (*work)(const std::filesystem::path& folder)) noexcept
{
    try {
        const HeldFolder held(folder);
        if (!held.ok())
            return false;
        work(held.path());
        return true;
    } catch (...) {
        // Under noexcept an escaping exception would end the process, so any throw from the
        // callback becomes false.
        return false;
    }
}

bool runInWorkFolder(void (*work)(const std::filesystem::path& folder)) noexcept
{
    try {
        std::filesystem::path folder;
        return findWorkFolder(folder) && runInFolder(folder, work);
    } catch (...) {
        return false;
    }
}

}  // namespace pmsd
