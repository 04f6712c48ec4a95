// A stand-in for the program: loads libpmsd600.so from its own folder by name, supplies the
// pump and message hooks, runs one simulation and prints what it saw.
//   engine_host [stop-after-pumps]
// The last word of the line printed is the last message the engine gave, to the line end.
#include "pmsd600.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void (*g_stop)(const int16_t*) = nullptr;
long g_pumps = 0;
long g_stopAfter = 0;
long g_messages = 0;
std::string g_lastMessage;
long g_progressCalls = 0;
int g_lastPercent = -1;
long g_stepCalls = 0;

int32_t reportProgress(int32_t percent)
{
    ++g_progressCalls;
    g_lastPercent = percent;
    return 0;
}

int32_t reportTimeStep(double)
{
    ++g_stepCalls;
    return 0;
}

}  // namespace

extern "C" {

// The hooks the engine looks up by name in its host.
__attribute__((visibility("default"))) void permsimEnginePump(void)
{
    ++g_pumps;
    if (g_stopAfter > 0 && g_pumps == g_stopAfter) {
        const int16_t stopFlag = 1;
        g_stop(&stopFlag);
    }
}

__attribute__((visibility("default"))) void permsimEngineMessage(const char* text, const char*)
{
    ++g_messages;
    g_lastMessage = text ? text : "";
}
}

int main(int argc, char** argv)
{
    if (argc > 1)
        g_stopAfter = std::atol(argv[1]);
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    void* library = dlopen((folder / "libpmsd600.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::printf("load-failed %s\n", dlerror());
        return 2;
    }
    int exports = 0;
    for (const char* name :
         {"dllCALC", "dllCStop", "dllCFIT", "dllPKAUC", "dllQLINREG", "dllDKCs", "dllDECNV", "dllIVCs"})
        exports += dlsym(library, name) != nullptr;
    auto calc = reinterpret_cast<decltype(&dllCALC)>(dlsym(library, "dllCALC"));
    g_stop = reinterpret_cast<decltype(&dllCStop)>(dlsym(library, "dllCStop"));
    if (!calc || !g_stop) {
        std::printf("bind-failed\n");
        return 2;
    }
    const int32_t result = calc(reportProgress, reportTimeStep);
    std::printf("exports %d result %d progress %ld percent %d steps %ld pumps %ld messages %ld said %s\n", exports,
                result, g_progressCalls, g_lastPercent, g_stepCalls, g_pumps, g_messages, g_lastMessage.c_str());
    return 0;
}
