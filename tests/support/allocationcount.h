// Bytes this test program has asked of the global operator new, counted by a replacement of it:
// a test reads the count before and after a call to see what the call allocated. The same
// replacement can refuse large allocations, as when memory has run out.
#pragma once

#include <cstddef>

/// Bytes allocated through operator new since the program started (never decreases).
std::size_t AllocatedBytes();

/// @brief While it lives, every allocation of `bytes` or more through operator new, on any
/// thread, throws std::bad_alloc instead.
class RefuseAllocations {
public:
    explicit RefuseAllocations(std::size_t bytes);
    ~RefuseAllocations();
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;
    /// Allocations refused so far.
    std::size_t Refused() const;
};
