// An engine library whose simulation fails at once and names the cause through the program's
// message hook, as the engine does when no time step can be found.
#include <dlfcn.h>

#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t dllCALC(int32_t (*)(int32_t), int32_t (*)(double))
{
    using Message = void (*)(const char*, const char*);
    if (auto hook = reinterpret_cast<Message>(dlsym(RTLD_DEFAULT, "permsimEngineMessage")))
        hook("drug B in the stratum corneum became negative", "PERM-SIM");
    return 1;
}

__attribute__((visibility("default"))) void dllCStop(const int16_t*) {}
}
