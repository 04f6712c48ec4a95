// One running program per program folder.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>

#include <climits>

#include <sys/types.h>

// @brief Holds the lock file "PERM_SIM.lock" in a program folder while the program runs.
// The lock is a small file naming its program (process number, program, computer), which the
// program holds with an flock lock for as long as it runs. The path is looked at without
// following a link and the file is opened without waiting, so that whatever lies there (a pipe,
// a huge file, a link) never holds a start up: anything but a regular file of a lock's size holds
// the start back with the reason told.
// A lock left behind by a program that no longer runs is taken over, and so is one naming a
// process that runs another program. A lock whose owner cannot be read (empty, garbled, or a
// file this user may not read) is taken over once it is older than the time a start takes to
// write it. A lock this user may not open for writing can only be taken over where the kernel's
// table of file locks shows that no process holds it (removed, if the folder allows); from inside
// another PID namespace that table cannot show every holder, so such a lock stays.
// Only this user's own program, started from the same file, ends a second start without a word;
// every other lock that stays holds the start back with the reason told.
// A lock is held from the moment its file is made; one whose owner cannot be written (a full
// disk, a quota) is kept empty and held all the same, and one that cannot be made or held is no
// lock: the start does not run.
class InstanceLock {
public:
    // Longest a starting program takes between making its lock file and writing its owner.
    static constexpr std::chrono::seconds kUnreadableLockAge{10};

    // The kernel's table of the file locks that processes hold.
    static constexpr const char* kLockTable = "/proc/locks";
    // The link that names this process's PID namespace, and what it reads in the initial
    // namespace (a number the kernel fixes), the one namespace whose lock table lists every holder.
    static constexpr const char* kPidNamespace = "/proc/self/ns/pid";
    static constexpr const char* kInitialPidNamespace = "pid:[4026531836]";

    // Bytes a lock file may hold: the five short lines the program writes, with room to spare.
    static constexpr qint64 kMaxLockBytes = 4096;

    // `unreadableLockAge` is the age from which a lock without a readable owner is taken over;
    // `lockTable` is the file read for the locks that processes hold, in the kernel's format, and
    // `pidNamespace` the link that names the PID namespace in which that table is read.
    explicit InstanceLock(std::chrono::milliseconds unreadableLockAge = kUnreadableLockAge,
                          const QString& lockTable = QString::fromLatin1(kLockTable),
                          const QString& pidNamespace = QString::fromLatin1(kPidNamespace));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,       // this process is the folder's one instance
        HeldElsewhere,  // this user's program runs from the folder on this machine
        Unconfirmed,    // any other lock holds the folder back; see Reason()
        Unavailable,    // no lock could be made or held (a folder without write access, a full
                        // disk); see Reason()
    };
    // Takes the lock of `folder`; a lock this object held before is given up on success.
    // A folder locked by this very process counts as held elsewhere.
    Result Acquire(const QString& folder);
    void Release();
    // Removes the lock file held, as Release does, from a handler of a fatal signal after which
    // the process ends at once: only async-signal-safe calls, on the path and identity written
    // aside as the lock was taken. Nothing is let go; the flock lock ends with the process.
    void RemoveInSignal() const;
    // After Unconfirmed: which file holds the start back and why; after Unavailable: why no
    // lock could be made. For the user.
    const QString& Reason() const { return m_reason; }

private:
    std::chrono::milliseconds m_unreadableLockAge;
    QString m_lockTable;
    QString m_pidNamespace;
    QString m_reason;
    // The lock file held: its path, the open file that holds its flock lock, and its identity.
    QString m_path;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    // The path of the lock held, for RemoveInSignal: set once the lock is held, cleared before it
    // is given up.
    char m_signalPath[PATH_MAX] = {};
    std::atomic<bool> m_signalHeld{false};
};
