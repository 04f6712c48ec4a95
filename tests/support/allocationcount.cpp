#include "allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> g_allocated{0};
std::atomic<std::size_t> g_refuseFrom{kNoLimit};
std::atomic<std::size_t> g_refused{0};

void* Allocate(std::size_t bytes)
{
    if (bytes >= g_refuseFrom.load(std::memory_order_relaxed)) {
        g_refused.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    g_allocated.fetch_add(bytes, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
        return p;
    throw std::bad_alloc();
}

}  // namespace

std::size_t AllocatedBytes() { return g_allocated.load(); }

RefuseAllocations::RefuseAllocations(std::size_t bytes)
{
    g_refused = 0;
    g_refuseFrom = bytes;
}

RefuseAllocations::~RefuseAllocations() { g_refuseFrom = kNoLimit; }

std::size_t RefuseAllocations::Refused() const { return g_refused.load(); }

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
