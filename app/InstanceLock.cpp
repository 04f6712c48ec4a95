#include "InstanceLock.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::Acquire(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("PERM_SIM.lock")));
    // A program may run for days: only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);  // a lock held before is given up only now
        return Result::Acquired;
    }
    return lock->error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

void InstanceLock::Release() { m_lock.reset(); }
