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
std::atomic<bool> g_retriesGranted{false};

// Whether a try of allocation number `asked` (0 when it is not counted) is refused: its first
// try, or a later one.
bool Refuse(std::size_t asked, bool retry)
{
    if (asked == 0)
        return false;
    const std::size_t nth = g_refuseNth.load(std::memory_order_relaxed);
    if (nth == 0)
        return true;
    return asked == nth && !(retry && g_retriesGranted.load(std::memory_order_relaxed));
}

void* Allocate(std::size_t bytes)
{
    const std::size_t asked =
        bytes >= g_refuseFrom.load(std::memory_order_relaxed) ? g_asked.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
    // As the standard operator new: each failure calls the new-handler, which frees memory or
    // throws, and the allocation is tried again.
    for (bool retry = false;; retry = true) {
        if (!Refuse(asked, retry)) {
            if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) {
                g_allocated.fetch_add(bytes, std::memory_order_relaxed);
                return p;
            }
        } else {
            g_refused.fetch_add(1, std::memory_order_relaxed);
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

}  // namespace

std::size_t AllocatedBytes() { return g_allocated.load(); }

RefuseAllocations::RefuseAllocations(std::size_t bytes, std::size_t nth, Retries retries)
{
    g_refused = 0;
    g_retriesGranted = retries == Retries::Granted;
    g_asked = 0;
    g_refuseNth = nth;
    g_refuseFrom = bytes;
}

RefuseAllocations::~RefuseAllocations()
{
    g_refuseFrom = kNoLimit;
    g_refuseNth = 0;
    g_retriesGranted = false;
}

std::size_t RefuseAllocations::Refused() const { return g_refused.load(); }

std::size_t RefuseAllocations::Asked() const { return g_asked.load(); }

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
