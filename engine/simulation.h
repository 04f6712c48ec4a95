// One simulation run: set-up, time stepping with superposition of the doses, output.
#pragma once

#include "pmsd600.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace pmsd {

enum class RunOutcome {
    Finished,  // results appended
    Stopped,   // stop word set: nothing appended
    Failed,    // unreadable input, no usable step, non-finite state or failed write: nothing
               // appended (a failed write may leave part of the block)
};

/// What a run reports besides its outcome: counts for benchmarks and tests, and the cause of
/// a failure in words for the user.
struct RunStatistics {
    std::int64_t subSteps = 0;
    std::int64_t stateValueUpdates = 0;  // four stages × state values × sub-steps
    std::int64_t watchedSubSteps = 0;    // sub-steps after which the stability bound was judged
    int restarts = 0;
    std::string failure;  // empty unless the run failed
};

/// Restarts with a halved step allowed before a run fails: 6 s / 2^16 ≈ 0.1 ms.
inline constexpr int kMaxRestarts = 16;

/// Simulates the case of `workFolder`/pmsdtemp.txt and appends the results to it.
/// The callbacks may be null. The stop word is not reset here. A failed run says why in
/// `statistics->failure`.
RunOutcome runSimulation(const std::filesystem::path& workFolder, PmsdProgressCallback progressCallback,
                         PmsdTimeStepCallback timeStepCallback, RunStatistics* statistics = nullptr);

}  // namespace pmsd
