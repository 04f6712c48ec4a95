// A disk that fills up, for the files of one folder: this test program's own write(2) stands in
// for the system's (as its own operator new does for allocations) and, while a FillingDisk
// lives, lets the writes to files in that folder take only the room left, then fail with
// ENOSPC, as a full disk does. Every other write goes to the system unchanged.
#pragma once

#include <QString>

#include <cstddef>

/// @brief While it lives, the files in `folder` (and the folders in it) share `room` bytes: a
/// write past the room left takes what fits, and one with no room left fails with ENOSPC.
class FillingDisk {
public:
    FillingDisk(const QString& folder, std::size_t room);
    ~FillingDisk();
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;
    /// Writes refused for want of room so far.
    std::size_t Refused() const;
};
