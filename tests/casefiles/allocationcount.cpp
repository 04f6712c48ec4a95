/*
 * Replaces the global operator new and delete so that every allocation adds its requested size to
 * a running atomic total, which AllocatedBytes reports.
 */
#include "allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_allocated{0};

void* Allocate(std::size_t bytes)
{
    // Counted before malloc, so a failed request is still counted; relaxed order suffices for a
    // plain total.
    g_allocated.fetch_add(bytes, std::memory_order_relaxed);
    // A zero-byte request takes one byte so that a distinct non-null pointer is returned.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
        return p;
    throw std::bad_alloc();
}

}  // namespace

std::size_t AllocatedBytes() { return g_allocated.load(); }

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
