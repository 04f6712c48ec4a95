/*
 * Looks up the host's message and pump functions by their exported names once, at static
 * initialisation, into one file-level Hooks value. installHooks may replace that value, and
 * showMessage and pumpMessages call through it only when the member is set.
 */
#include "hooks.h"

#include <dlfcn.h>

namespace pmsd {
namespace {

Hooks hostHooks()
{
    Hooks hooks;
    // RTLD_DEFAULT searches the executable and everything loaded with it.
    hooks.message = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(RTLD_DEFAULT, kMessageHookSymbol));
    hooks.pump = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, kPumpHookSymbol));
    return hooks;
}

Hooks g_hooks = hostHooks();

}  // namespace

void installHooks(const Hooks& hooks) { g_hooks = hooks; }

Hooks currentHooks() { return g_hooks; }

void showMessage(const std::string& text)
{
    if (g_hooks.message)
        g_hooks.message(text.c_str(), "PERM-SIM");
}

void pumpMessages()
{
    if (g_hooks.pump)
        g_hooks.pump();
}

}  // namespace pmsd
