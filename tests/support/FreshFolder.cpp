/*
 * Re-runs the test executable from a fresh temporary folder of its own. The launched process sees
 * no PERMSIM_TEST_FOLDER, so it makes the folder and links or copies itself and the engine library
 * into it. It links the build's sample and help folders, sets the variable and runs the copy with
 * the same arguments, then removes the folder and hands back the copy's exit code. The copy finds
 * the variable set and returns -1 at once.
 */
#include "FreshFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

constexpr const char* kFolderVariable = "PERMSIM_TEST_FOLDER";

// A hard link keeps /proc/self/exe inside the fresh folder; across file systems, a copy.
void LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

int RunInFreshFolder(char** argv)
{
    // The copy inherits this variable through execv, and that is how it knows it is the copy.
    if (std::getenv(kFolderVariable) != nullptr)
        return -1;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path home = self.parent_path();
    std::string pattern = (fs::temp_directory_path() / "permsim_test_XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer, so pattern then names the made folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return 2;
    const fs::path folder = pattern;
    LinkOrCopy(self, folder / self.filename());
    if (fs::exists(home / "libpmsd600.so"))
        LinkOrCopy(home / "libpmsd600.so", folder / "libpmsd600.so");
    for (const char* name : {"samples", "Help_e", "Help_j"})
        if (fs::exists(home / name))
            fs::create_directory_symlink(home / name, folder / name);
    setenv(kFolderVariable, folder.c_str(), 1);
    const fs::path copy = folder / self.filename();
    const pid_t child = fork();
    if (child == 0) {
        execv(copy.c_str(), argv);
        // Only _exit here, so the forked child runs none of the parent's exit handlers; 127 means
        // execv failed.
        _exit(127);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    // A copy killed by a signal, or one that could not be forked or waited for, reports 1.
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace testsupport
