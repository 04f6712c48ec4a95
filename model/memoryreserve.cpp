#include "memoryreserve.h"

#include <atomic>
#include <new>

namespace {

std::atomic<char*> g_reserve{nullptr};
std::atomic<std::size_t> g_reserveBytes{0};

// Called by operator new, on any thread, when an allocation fails.
void LetReserveGo()
{
    if (char* reserve = g_reserve.exchange(nullptr)) {
        delete[] reserve;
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
