#include "allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> g_allocated{0};
std::atomic<std::size_t> g_refuseFrom{kNoLimit};
std::atomic<std::size_t> g_refuseNth{0};  // 0: every allocation from g_refuseFrom on
std::atomic<std::size_t> g_asked{0};
std::atomic<std::size_t> g_refused{0};

bool Refuse(std::size_t bytes)
{
    if (bytes < g_refuseFrom.load(std::memory_order_relaxed))
        return false;
    const std::size_t asked = g_asked.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::size_t nth = g_refuseNth.load(std::memory_order_relaxed);
    return nth == 0 || asked == nth;
}

void* Allocate(std::size_t bytes)
{
    if (Refuse(bytes)) {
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

RefuseAllocations::RefuseAllocations(std::size_t bytes, std::size_t nth)
{
    g_refused = 0;
    g_asked = 0;
    g_refuseNth = nth;
    g_refuseFrom = bytes;
}

RefuseAllocations::~RefuseAllocations()
{
    g_refuseFrom = kNoLimit;
    g_refuseNth = 0;
}

std::size_t RefuseAllocations::Refused() const { return g_refused.load(); }

std::size_t RefuseAllocations::Asked() const { return g_asked.load(); }

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
