// Where every export finds the file it works on.
#pragma once

#include <filesystem>

namespace pmsd {

/// The working folder "ps6tmp" beside the host executable (found through /proc/self/exe).
/// False when the host's path cannot be obtained; the user has then been told.
bool findWorkFolder(std::filesystem::path& folder);

/// @brief A working folder held open while an export works in it.
///
/// The folder lies in the program folder, which other users may be allowed to change: one of
/// them may put a link to any folder, or a folder of their own, at its path. So it is opened
/// only when it is a folder of this process's user and no link, and its files are reached
/// through the folder opened, whatever is put at its path meanwhile.
class HeldFolder {
public:
    /// Opens `folder`; when it is missing, a link or another user's, ok() is false and the
    /// user has been told that it cannot be found.
    explicit HeldFolder(const std::filesystem::path& folder);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool ok() const { return m_handle >= 0; }
    /// The path through which the folder's files are reached while this object lives.
    const std::filesystem::path& path() const { return m_path; }

private:
    int m_handle = -1;
    std::filesystem::path m_path;
};

/// Runs `work` in the folder `folder` held open, for an export: nothing escapes to the host,
/// and false means the folder was refused or `work` threw.
bool runInFolder(const std::filesystem::path& folder, void (*work)(const std::filesystem::path& folder)) noexcept;

/// runInFolder with the working folder (findWorkFolder).
bool runInWorkFolder(void (*work)(const std::filesystem::path& folder)) noexcept;

}  // namespace pmsd
