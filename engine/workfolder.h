// Where every export finds the file it works on.
#pragma once

#include <filesystem>

namespace pmsd {

/// The working folder "ps6tmp" beside the host executable (found through /proc/self/exe).
/// False when the host's path cannot be obtained; the user has then been told.
bool findWorkFolder(std::filesystem::path& folder);

}  // namespace pmsd

namespace pmsd {

/// Runs `work` with the working folder, for an export: nothing escapes to the host, and
/// false means the folder was not found or `work` threw.
bool runInWorkFolder(void (*work)(const std::filesystem::path& folder)) noexcept;

}  // namespace pmsd
