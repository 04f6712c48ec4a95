// Work on a long results block split into chunks that several threads take in turn.
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

// Chunks per thread, so a thread slowed by the machine's other work holds up little.
inline constexpr int kChunksPerThread = 4;
inline constexpr unsigned kMaxThreads = 16;

// The threads a long block is worked on with: the CPUs this process may run on (its affinity
// mask, which `taskset` and a container's CPU set narrow), at most kMaxThreads.
inline unsigned HardwareThreads() { return unsigned(std::clamp(QThread::idealThreadCount(), 1, int(kMaxThreads))); }

// Runs job(0) .. job(count - 1) on up to `threads` threads, the calling one among them. A job
// that throws ends the run: no thread takes a job after it, every thread is joined, and the
// first exception thrown is thrown again here.
template <class Job> void Run(int count, unsigned threads, const Job& job)
{
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&]() noexcept {
        try {
            while (!failed.load(std::memory_order_relaxed)) {
                const int i = next++;
                if (i >= count)
                    break;
                job(i);
            }
        } catch (...) {
            const std::lock_guard guard(failureLock);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(std::max(threads, 1u) - 1);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones started and this one share the jobs
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace parallel
