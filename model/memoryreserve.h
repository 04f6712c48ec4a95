// Memory held back from the start, so that a command that finds memory short part way can still
// finish: when an allocation fails, the new-handler lets the reserve go and operator new tries
// the allocation again. The windows cannot take an allocation failure in the middle of their
// own work, so a failure must not reach them while the reserve can prevent it.
#pragma once

#include <cstddef>

/// The reserve: more than any command needs once its case has been read.
constexpr std::size_t kMemoryReserveBytes = std::size_t(64) * 1024 * 1024;

/// @brief Takes a reserve of `bytes` and installs the new-handler that lets it go. After the
/// reserve is gone, the handler throws std::bad_alloc, as operator new does without a handler.
void InstallMemoryReserve(std::size_t bytes = kMemoryReserveBytes);

/// True when the reserve is held.
bool MemoryReserveHeld();

/// @brief Takes the reserve again after an allocation let it go. True when it is held. Work that
/// memory ran short for calls it once it has given back what it took, before it tells why it
/// stopped: the message needs memory too, some of it from the C library's allocator, which never
/// calls the new-handler. Does nothing before InstallMemoryReserve.
bool RenewMemoryReserve();
