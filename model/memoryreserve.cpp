#include "memoryreserve.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

std::atomic<char*> g_reserve{nullptr};
std::atomic<std::size_t> g_reserveBytes{0};
// Held while the reserve is let go, and while a failure looks whether it has been: a failure
// that finds it gone then knows that its memory is free again.
std::mutex g_lettingGo;
// How many times the reserve has been let go, and the count this thread last tried an
// allocation again after.
std::size_t g_letGo = 0;
thread_local std::size_t t_letGoSeen = 0;

// Called by operator new, on any thread, when an allocation fails.
void LetReserveGo()
{
    const std::lock_guard lock(g_lettingGo);
    if (char* reserve = g_reserve.exchange(nullptr)) {
        delete[] reserve;
        t_letGoSeen = ++g_letGo;
        return;
    }
    // Two threads can fail at once: the one that comes second finds the reserve gone, let go for
    // the first, and its allocation may fit now too. It is tried once more after each time the
    // reserve was let go; only a failure with nothing let go since reaches the caller.
    if (g_letGo != t_letGoSeen) {
        t_letGoSeen = g_letGo;
        return;
    }
    throw std::bad_alloc();
}

}  // namespace

void InstallMemoryReserve(std::size_t bytes)
{
    g_reserveBytes = bytes;
    std::set_new_handler(LetReserveGo);
    RenewMemoryReserve();
}

bool MemoryReserveHeld() { return g_reserve.load() != nullptr; }

bool RenewMemoryReserve()
{
    if (MemoryReserveHeld())
        return true;
    // Work that memory ran short for takes the reserve back, installed or not: none is taken
    // before one is installed.
    if (g_reserveBytes.load() == 0)
        return false;
    // Never touched, so it takes address space and no pages until it is let go.
    char* reserve = new (std::nothrow) char[g_reserveBytes.load()];
    if (reserve == nullptr)
        return false;
    char* none = nullptr;
    if (!g_reserve.compare_exchange_strong(none, reserve))
        delete[] reserve;
    return true;
}
