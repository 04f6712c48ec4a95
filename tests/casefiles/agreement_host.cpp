/*
 * Runs the engine-agreement tests from a scratch folder. main relaunches this executable from a
 * temporary folder holding copies of itself and the engine library and an empty "ps6tmp". Only the
 * copy whose PERMSIM_AGREEMENT_FOLDER names its own folder runs Google Test. There, BoundEngine
 * binds the library's exports once and DefaultCase points the case's temp folder at that "ps6tmp".
 */
#include "agreement_host.h"

#include "defaults.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Set for the copy that runs the tests: the folder it was copied to.
constexpr const char* kFolderVariable = "PERMSIM_AGREEMENT_FOLDER";

// Resolves the running executable through the Linux /proc link, so a relaunched copy sees its own
// temporary folder.
fs::path HostFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A missing export records a non-fatal failure and leaves that pointer null, so the remaining
// exports are still bound.
template <typename Function> void Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr)
        ADD_FAILURE() << "the engine does not export " << name;
}

agreement::Engine LoadEngine()
{
    agreement::Engine engine;
    // RTLD_NOW resolves every symbol of the library at load; on failure all members stay null.
    void* library = dlopen((HostFolder() / "libpmsd600.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ADD_FAILURE() << "libpmsd600.so did not load: " << dlerror();
        return engine;
    }
    Bind(library, "dllCALC", engine.calc);
    Bind(library, "dllCFIT", engine.curveFit);
    Bind(library, "dllPKAUC", engine.pkAuc);
    Bind(library, "dllQLINREG", engine.regression);
    Bind(library, "dllDKCs", engine.inVitro);
    Bind(library, "dllDECNV", engine.deconvolution);
    Bind(library, "dllIVCs", engine.surfaceProfile);
    return engine;
}

// Copies this executable and the engine into a fresh folder with its own "ps6tmp", runs
// the copy with the same arguments and removes the folder afterwards.
int RunFromFreshFolder(char** argv)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::string pattern = (fs::temp_directory_path() / "permsim_agreement_XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a mutable string and
    // becomes the folder path.
    if (mkdtemp(pattern.data()) == nullptr)
        return 2;
    const fs::path folder = pattern;
    const fs::path copy = folder / self.filename();
    fs::copy_file(self, copy);
    fs::copy_file(ENGINE_LIBRARY_PATH, folder / "libpmsd600.so");
    fs::create_directory(folder / "ps6tmp");
    // Set before fork so the child inherits it and main in the copy recognises its own folder.
    setenv(kFolderVariable, folder.c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        execv(copy.c_str(), argv);
        // Reached only if execv failed; _exit skips the parent's atexit handlers and stream
        // flushing in the child.
        _exit(127);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    fs::remove_all(folder);
    // The child's exit code when it exited normally, 1 when waiting failed or it died by a signal.
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

namespace agreement {

// A function-local static, so the library is loaded on first use only and every caller shares the
// same bindings.
const Engine& BoundEngine()
{
    static const Engine engine = LoadEngine();
    return engine;
}

ModelState DefaultCase()
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    ApplyCalcOptions(s);
    ClearResultArrays(s);
    s.TempFolder = QString::fromStdString((HostFolder() / "ps6tmp").string());
    return s;
}

int CrLfLines(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        if (i == 0 || text[i - 1] != '\r')
            return -1;
        ++lines;
    }
    // Text that does not end in LF counts as -1 unless empty; "a\r\nb\r\n" gives 2, "a\nb" gives
    // -1, "" gives 0.
    return text.empty() || text.back() == '\n' ? lines : -1;
}

}  // namespace agreement

int main(int argc, char** argv)
{
    const char* folder = std::getenv(kFolderVariable);
    // A copy run from elsewhere, or a first run with no variable set, delegates to a fresh folder
    // instead of testing.
    if (folder == nullptr || fs::path(folder) != HostFolder())
        return RunFromFreshFolder(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
