// Bytes this test program has asked of the global operator new, counted by a replacement of it:
// a test reads the count before and after a call to see what the call allocated.
#pragma once

#include <cstddef>

/// Bytes allocated through operator new since the program started (never decreases).
std::size_t AllocatedBytes();
