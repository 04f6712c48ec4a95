// Threads that the system refuses on demand: this test program's own pthread_create(3) stands in
// for the C library's and, while a FailingThreads lives, numbers the threads asked for and
// refuses the chosen ones with EAGAIN, as the system does when it has no memory for a thread's
// stack. Every other call makes the thread as usual.
#pragma once

/// @brief While it lives, the threads asked for are numbered from 1 in the order asked: the one
/// numbered `first` is refused, and with `onward` so is every one after it. A `first` of 0
/// refuses none: the threads are only counted. One at a time.
class FailingThreads {
public:
    explicit FailingThreads(int first = 1, bool onward = true);
    /// Refuses the threads numbered `first` to `last`, and every one asked for while `alsoWhen`
    /// (when given) returns true.
    FailingThreads(int first, int last, bool (*alsoWhen)());
    ~FailingThreads();
    FailingThreads(const FailingThreads&) = delete;
    FailingThreads& operator=(const FailingThreads&) = delete;
    /// Threads asked for so far.
    int Asked() const;
};
