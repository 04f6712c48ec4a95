#include "allocationcount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> g_allocated{0};
// Bytes held now through operator new, as the C library counts the blocks that serve them.
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_refuseFrom{kNoLimit};
std::atomic<std::size_t> g_refuseNth{0};  // 0: every allocation from g_refuseFrom on
// A second allocation refused after the nth (0: none), while g_lasting (if set) says so.
std::atomic<std::size_t> g_refuseMth{0};
std::atomic<bool (*)()> g_lasting{nullptr};
std::atomic<std::size_t> g_asked{0};
std::atomic<std::size_t> g_refused{0};
std::atomic<bool> g_retriesGranted{false};
// While memory runs out from an allocation on: the allocation it runs out at (0: none), and the
// bytes that may be held from then on (kNoLimit until that allocation is asked for).
std::atomic<std::size_t> g_runsOutAt{0};
std::atomic<std::size_t> g_headroom{0};
std::atomic<std::size_t> g_mostHeld{kNoLimit};

// Whether a try of allocation number `asked` (0 when it is not counted) of `bytes` is refused:
// its first try, or a later one.
bool Refuse(std::size_t asked, std::size_t bytes, bool retry)
{
    if (asked == 0)
        return false;
    if (g_runsOutAt.load(std::memory_order_relaxed) != 0) {
        if (asked == g_runsOutAt.load(std::memory_order_relaxed) && !retry) {
            std::size_t none = kNoLimit;
            g_mostHeld.compare_exchange_strong(none, g_held.load() + g_headroom.load());
        }
        const std::size_t most = g_mostHeld.load(std::memory_order_relaxed);
        return most != kNoLimit && g_held.load(std::memory_order_relaxed) + bytes > most;
    }
    const std::size_t nth = g_refuseNth.load(std::memory_order_relaxed);
    if (nth == 0)
        return true;
    if (asked == g_refuseMth.load(std::memory_order_relaxed)) {
        bool (* const lasting)() = g_lasting.load(std::memory_order_relaxed);
        return lasting == nullptr || lasting();
    }
    return asked == nth && !(retry && g_retriesGranted.load(std::memory_order_relaxed));
}

void* Allocate(std::size_t bytes, std::size_t alignment)
{
    const std::size_t asked =
        bytes >= g_refuseFrom.load(std::memory_order_relaxed) ? g_asked.fetch_add(1, std::memory_order_relaxed) + 1 : 0;
    // As the standard operator new: each failure calls the new-handler, which frees memory or
    // throws, and the allocation is tried again.
    for (bool retry = false;; retry = true) {
        if (!Refuse(asked, bytes, retry)) {
            const std::size_t size = bytes == 0 ? 1 : bytes;
            // aligned_alloc wants a size that is a multiple of the alignment.
            void* p = alignment == 0 ? std::malloc(size)
                                     : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
            if (p != nullptr) {
                g_allocated.fetch_add(bytes, std::memory_order_relaxed);
                g_held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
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

// As the standard nothrow forms: the throwing form, with its failure turned into a null pointer.
void* AllocateOrNull(std::size_t bytes, std::size_t alignment) noexcept
{
    try {
        return Allocate(bytes, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Free(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

void Count(std::size_t bytes, std::size_t nth, bool retriesGranted, std::size_t runsOutAt, std::size_t headroom,
           std::size_t mth = 0, bool (*lasting)() = nullptr)
{
    g_refused = 0;
    g_retriesGranted = retriesGranted;
    g_asked = 0;
    g_refuseNth = nth;
    g_refuseMth = mth;
    g_lasting = lasting;
    g_mostHeld = kNoLimit;
    g_headroom = headroom;
    g_runsOutAt = runsOutAt;
    g_refuseFrom = bytes;
}

void StopRefusing()
{
    g_refuseFrom = kNoLimit;
    g_refuseNth = 0;
    g_refuseMth = 0;
    g_retriesGranted = false;
    g_runsOutAt = 0;
    g_mostHeld = kNoLimit;
}

}  // namespace

std::size_t AllocatedBytes() { return g_allocated.load(); }

RefuseAllocations::RefuseAllocations(std::size_t bytes, std::size_t nth, Retries retries)
{
    Count(bytes, nth, retries == Retries::Granted, 0, 0);
}

RefuseAllocations::RefuseAllocations(std::size_t bytes, std::size_t nth, std::size_t mth, bool (*lasting)())
{
    Count(bytes, nth, false, 0, 0, mth, lasting);
}

RefuseAllocations::~RefuseAllocations() { StopRefusing(); }

std::size_t RefuseAllocations::Refused() const { return g_refused.load(); }

std::size_t RefuseAllocations::Asked() const { return g_asked.load(); }

MemoryRunsOut::MemoryRunsOut(std::size_t nth, std::size_t headroom) { Count(1, 0, false, nth, headroom); }

MemoryRunsOut::~MemoryRunsOut() { StopRefusing(); }

std::size_t MemoryRunsOut::Refused() const { return g_refused.load(); }

std::size_t MemoryRunsOut::Asked() const { return g_asked.load(); }

// Every form of the global allocation and deallocation functions, so that one allocator serves
// each block and frees it: a sanitizer's allocator would otherwise serve the forms left out.
void* operator new(std::size_t bytes) { return Allocate(bytes, 0); }
void* operator new[](std::size_t bytes) { return Allocate(bytes, 0); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes, 0); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes, 0); }
void* operator new(std::size_t bytes, std::align_val_t alignment) { return Allocate(bytes, std::size_t(alignment)); }
void* operator new[](std::size_t bytes, std::align_val_t alignment) { return Allocate(bytes, std::size_t(alignment)); }
void* operator new(std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(bytes, std::size_t(alignment));
}
void* operator new[](std::size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(bytes, std::size_t(alignment));
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
