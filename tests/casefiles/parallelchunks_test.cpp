// Jobs run on several threads: a job that throws, and how many threads there are.
#include "parallelchunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <sched.h>

namespace {

struct FailureRow {
    unsigned threads;
    int count;
    int thrower;  // the job that throws
    bool memory;  // std::bad_alloc, else std::runtime_error
};

}  // namespace

// The exception of a job reaches the caller of Run, on whichever thread the job ran, and only
// once every job begun has ended: the threads are joined. One thread starts no job after it.
TEST(ParallelRun, AJobThatThrowsIsCaughtWhereTheRunWasCalled)
{
    const FailureRow rows[] = {
        {1, 10, 0, true},   {1, 10, 4, false}, {1, 10, 9, true},   {2, 64, 0, true},
        {4, 64, 31, false}, {4, 64, 63, true}, {16, 200, 7, true}, {16, 3, 2, false},
    };
    for (const FailureRow& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.threads << " threads, " << r.count << " jobs, job " << r.thrower);
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        std::vector<std::atomic<int>> runs(std::size_t(r.count));
        bool caught = false;
        try {
            parallel::Run(r.count, r.threads, [&](int i) {
                ++started;
                ++runs[std::size_t(i)];
                if (i != r.thrower) {
                    ++finished;
                    return;
                }
                if (r.memory)
                    throw std::bad_alloc();
                throw std::runtime_error("job failed");
            });
        } catch (const std::bad_alloc&) {
            caught = r.memory;
        } catch (const std::runtime_error& e) {
            caught = !r.memory && std::string(e.what()) == "job failed";
        }
        EXPECT_TRUE(caught);
        EXPECT_EQ(finished.load() + 1, started.load());
        EXPECT_EQ(runs[std::size_t(r.thrower)].load(), 1);
        for (const std::atomic<int>& n : runs) {
            EXPECT_LE(n.load(), 1);
        }
        if (r.threads == 1) {
            EXPECT_EQ(started.load(), r.thrower + 1);
        }
    }
}

TEST(ParallelRun, EveryJobRunsOnceWhenNoneThrows)
{
    for (unsigned threads : {1u, 3u, 16u}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(1000);
        parallel::Run(1000, threads, [&](int i) { ++runs[std::size_t(i)]; });
        for (const std::atomic<int>& n : runs)
            EXPECT_EQ(n.load(), 1);
    }
}

// The threads follow the CPUs the process may use (as `taskset -c 0,1` narrows them), not the
// machine's count. The test narrows its own thread's CPU set and restores it after.
TEST(ParallelThreads, AreCountedFromTheCpusTheProcessMayUse)
{
    cpu_set_t original;
    CPU_ZERO(&original);
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &original))
            cpus.push_back(c);
    ASSERT_FALSE(cpus.empty());
    for (std::size_t allowed : {std::size_t(1), std::size_t(2), cpus.size()}) {
        if (allowed > cpus.size())
            continue;
        SCOPED_TRACE(::testing::Message() << allowed << " CPUs of " << cpus.size());
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (std::size_t i = 0; i < allowed; ++i)
            CPU_SET(cpus[i], &narrowed);
        ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
        const unsigned threads = parallel::HardwareThreads();
        ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
        EXPECT_EQ(threads, std::min<unsigned>(unsigned(allowed), parallel::kMaxThreads));
    }
}
