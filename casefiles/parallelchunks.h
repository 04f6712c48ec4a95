// Work on a long results block split into chunks that several threads take in turn.
#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

// Chunks per thread, so a thread slowed by the machine's other work holds up little.
inline constexpr int kChunksPerThread = 4;
inline constexpr unsigned kMaxThreads = 16;

// The threads a long block is worked on with: the machine's cores, at most kMaxThreads.
inline unsigned HardwareThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads); }

// Runs job(0) .. job(count - 1) on up to `threads` threads, the calling one among them.
template <class Job> void Run(int count, unsigned threads, const Job& job)
{
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the chunks.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace parallel
