// Reaching files as another user: root, whom no file mode stops, meets a folder closed to others.
#pragma once

#include <sys/fsuid.h>
#include <sys/types.h>

// Users other than the one the tests run as; no account need exist for a file to belong to it.
inline constexpr uid_t kAnotherUser = 65534;
inline constexpr uid_t kOrdinaryUser = 65533;

/// @brief While it lives, this thread reaches files as the user `user` would (its file-system
/// identity). Without the right to change it (a test not run as root) the thread stays its own
/// user, whom the modes that close a folder to others close to its owner too.
class FileSystemUser {
public:
    explicit FileSystemUser(uid_t user)
    {
        ::setfsgid(user);
        ::setfsuid(user);
    }
    ~FileSystemUser()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    FileSystemUser(const FileSystemUser&) = delete;
    FileSystemUser& operator=(const FileSystemUser&) = delete;
};
