// One running program per program folder.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

// @brief Holds the lock file "PERM_SIM.lock" in a program folder while the program runs.
// A lock left behind by a program that no longer runs is taken over.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,        // this process is the folder's one instance
        HeldElsewhere,   // another running instance holds the folder
        Unavailable,     // no lock could be made (for example a folder without write access)
    };
    // Takes the lock of `folder`; a lock this object held before is given up on success.
    // A folder locked by this very process counts as held elsewhere.
    Result Acquire(const QString& folder);
    void Release();

private:
    std::unique_ptr<QLockFile> m_lock;
};
