// Bytes this test program has asked of the global operator new, counted by a replacement of it
// (of every form: plain, array, nothrow and aligned): a test reads the count before and after a
// call to see what the call allocated. The same replacement can refuse allocations, as when
// memory has run out: all large ones, only the n-th, so that a test can fail each allocation of
// a command in turn, or every one from the n-th on that would hold more than the program held
// then. As the standard operator new does, a refused allocation calls the new-handler, if one is
// installed, and is tried again.
#pragma once

#include <cstddef>

/// Bytes allocated through operator new since the program started (never decreases).
std::size_t AllocatedBytes();

/// @brief While it lives, allocations of `bytes` or more through operator new, on any thread,
/// fail: every one, or with `nth` only the nth of them (from 1) counted from its construction
/// (and a second one after it, if asked for).
/// A failed allocation calls the new-handler and is tried again; without a handler it throws
/// std::bad_alloc. The tries again fail too, unless `retries` grants them: the handler then
/// freed what the allocation needs.
class RefuseAllocations {
public:
    enum class Retries { Refused, Granted };
    explicit RefuseAllocations(std::size_t bytes, std::size_t nth = 0, Retries retries = Retries::Refused);
    /// Two shortages: the `nth` allocation fails, and so does the `mth` after it when `lasting`
    /// (a function without state, called on the thread that allocates) says, as the mth is asked
    /// for, that memory is still short, such as until the program has taken back what the first
    /// shortage made it let go. Neither is granted a try again.
    RefuseAllocations(std::size_t bytes, std::size_t nth, std::size_t mth, bool (*lasting)());
    ~RefuseAllocations();
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;
    /// Allocations refused so far, each try counted.
    std::size_t Refused() const;
    /// Allocations of `bytes` or more asked for so far, the refused ones included.
    std::size_t Asked() const;
};

/// @brief While it lives, memory runs out at the `nth` allocation through operator new (from 1,
/// counted from its construction) and stays out, as under an address-space limit `headroom` bytes
/// above what the program held then: from then on, an allocation that would hold more bytes than
/// that fails. A failed allocation calls the new-handler and is tried again, so that what the
/// handler lets go, and what a caught failure has freed, make room again.
class MemoryRunsOut {
public:
    explicit MemoryRunsOut(std::size_t nth, std::size_t headroom = 0);
    ~MemoryRunsOut();
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
    /// Allocations refused so far, each try counted.
    std::size_t Refused() const;
    /// Allocations asked for so far, the refused ones included.
    std::size_t Asked() const;
};
