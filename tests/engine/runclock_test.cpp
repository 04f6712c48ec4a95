// The time of an application: over the hundreds of thousands of sub-steps of an output interval
// at a short step, far along a long run, every output time is reached at its own time.
#include "runclock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Skin time τ = Dsc·t/L² of a skin of diffusivity `dsc` (cm²/s) and thickness `l` (cm).
pmsd::SimulationState skinOf(double dsc, double l)
{
    pmsd::SimulationState st;
    st.dsc = dsc;
    st.l = l;
    st.tauToHours = l * l / (dsc * 3600.0);
    return st;
}

// The last output interval of the longest run the program keeps, 32767 one-minute intervals,
// at sub-steps near the shortest step of 6/2^16 s. A clock that summed its sub-steps would by
// then be ahead of them and end the application before its last output time, or behind them
// and record it early.
TEST(ApplicationClock, TheLastOutputTimeOfALongRunIsReachedAtItsTime)
{
    struct Row {
        const char* what;
        int subSteps;  // to the minute
        double dsc;    // cm²/s, of a skin 20 µm thick
    };
    const Row rows[] = {
        {"6/2^16 s, Dsc 5e-10", 655360, 5e-10},
        {"60/700001 s, Dsc 5e-10", 700001, 5e-10},
        {"60/700001 s, Dsc 1e-8", 700001, 1e-8},
    };
    constexpr double kInterval = 60;
    constexpr std::int64_t kStart = 32766;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const pmsd::SimulationState st = skinOf(row.dsc, 0.002);
        pmsd::ApplicationClock clock(kInterval, st, kStart);
        clock.setSubSteps(row.subSteps, kInterval / row.subSteps);
        // The application runs up to its last output time.
        const double period = (kStart + 1) * kInterval / 3600.0;
        std::vector<double> recorded;
        std::int64_t subSteps = 0;
        do {
            for (int j = 0; j < 4; ++j)
                clock.enterStage(j);
            ++subSteps;
            if (clock.finishSubStep())
                recorded.push_back(clock.hours());
        } while (clock.hours() < period && subSteps <= 2 * row.subSteps);
        EXPECT_EQ(recorded.size(), 1u);
        // The sub-step that records the output time at the end of the period is the last.
        EXPECT_EQ(subSteps, row.subSteps);
        EXPECT_EQ(clock.intervalsDone(), kStart + 1);
        if (!recorded.empty()) {
            EXPECT_DOUBLE_EQ(recorded[0], period);
        }
    }
}

}  // namespace
