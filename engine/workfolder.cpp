#include "workfolder.h"

#include "hooks.h"

#include <system_error>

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

}  // namespace pmsd

namespace pmsd {

bool runInWorkFolder(void (*work)(const std::filesystem::path& folder)) noexcept
{
    try {
        std::filesystem::path folder;
        if (!findWorkFolder(folder))
            return false;
        work(folder);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace pmsd
