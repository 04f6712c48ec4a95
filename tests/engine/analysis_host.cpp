// A stand-in for the program's data pages: loads libpmsd600.so from its own folder, binds
// one analysis export by name and calls it, as the program does.
//   analysis_host <export> [mode]     (mode: the 16-bit argument of dllQLINREG)
#include "pmsd600.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string name = argv[1];
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    void* library = dlopen((folder / "libpmsd600.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::printf("load-failed %s\n", dlerror());
        return 2;
    }
    void* symbol = dlsym(library, name.c_str());
    if (!symbol) {
        std::printf("bind-failed\n");
        return 2;
    }
    if (name == "dllQLINREG") {
        const int16_t mode = static_cast<int16_t>(argc > 2 ? std::atoi(argv[2]) : 0);
        reinterpret_cast<decltype(&dllQLINREG)>(symbol)(&mode);
    } else {
        reinterpret_cast<void (*)(void)>(symbol)();
    }
    std::printf("called %s\n", name.c_str());
    return 0;
}
