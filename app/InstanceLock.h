// One running program per program folder.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

// @brief Holds the lock file "PERM_SIM.lock" in a program folder while the program runs.
// A lock left behind by a program that no longer runs is taken over. A lock whose owner
// cannot be read (empty, garbled, or a file this user may not read) is taken over once it is
// older than the time a start takes to write it and the kernel's table of file locks shows that
// no process holds it (removed even when this user may not write it, if the folder allows).
// Only this user's own running program ends a second start without a word; every other lock
// that stays (a younger one, one a process holds, one naming a process that is not this user's
// program, one written on another machine) holds the start back with the reason told.
class InstanceLock {
public:
    // Longest a starting program takes between making its lock file and writing its owner.
    static constexpr std::chrono::seconds kUnreadableLockAge{10};

    // The kernel's table of the file locks that processes hold.
    static constexpr const char* kLockTable = "/proc/locks";

    // `unreadableLockAge` is the age from which a lock without a readable owner is taken over;
    // `lockTable` is the file read for the locks that processes hold, in the kernel's format.
    explicit InstanceLock(std::chrono::milliseconds unreadableLockAge = kUnreadableLockAge,
                          const QString& lockTable = QString::fromLatin1(kLockTable));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,       // this process is the folder's one instance
        HeldElsewhere,  // this user's program runs from the folder on this machine
        Unconfirmed,    // any other lock holds the folder back; see Reason()
        Unavailable,    // no lock could be made (for example a folder without write access)
    };
    // Takes the lock of `folder`; a lock this object held before is given up on success.
    // A folder locked by this very process counts as held elsewhere.
    Result Acquire(const QString& folder);
    void Release();
    // After Unconfirmed: which file holds the start back and why, for the user.
    const QString& Reason() const { return m_reason; }

private:
    std::chrono::milliseconds m_unreadableLockAge;
    QString m_lockTable;
    std::unique_ptr<QLockFile> m_lock;
    QString m_reason;
};
