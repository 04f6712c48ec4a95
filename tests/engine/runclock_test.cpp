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

// Where a dose falls among the output times: the output time at or before it and how late it
// comes after that. Times that the conversion from minutes rounds stay on their output time.
TEST(ApplicationClock, ADoseIsPlacedAfterTheOutputTimeAtOrBeforeIt)
{
    struct Row {
        const char* what;
        double applyHours, interval;  // h, s
        double index, lateSeconds;
    };
    const Row rows[] = {
        {"24 h, hourly", 24, 3600, 24, 0},
        {"24.5 h, hourly", 24.5, 3600, 24, 1800},
        {"24.5 h, half-hourly", 24.5, 1800, 49, 0},
        {"23 h 40 min, half-hourly", 1420.0 / 60, 1800, 47, 600},
        {"70 min, every 10 min", 70.0 / 60, 600, 7, 0},
        {"130 min, every 10 min", 130.0 / 60, 600, 13, 0},
        {"0.1 h, every minute", 0.1, 60, 6, 0},
        {"5 h before time 0, hourly", -5, 3600, -5, 0},
        {"half an hour before time 0, hourly", -0.5, 3600, -1, 1800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const pmsd::GridPlace place = pmsd::placeOnGrid(row.applyHours, row.interval);
        EXPECT_EQ(place.index, row.index);
        EXPECT_NEAR(place.lateSeconds, row.lateSeconds, 1e-9);
    }
}

// An application that starts late after an output time runs the rest of that interval first:
// its records fall on the output times, in hours since it started.
TEST(ApplicationClock, ALateStartShortensTheFirstInterval)
{
    const pmsd::SimulationState st = skinOf(5e-11, 0.002);
    pmsd::ApplicationClock clock(3600, st, 0, 2400);
    std::vector<double> recorded;
    std::vector<double> lengths;
    for (int interval = 0; interval < 3; ++interval) {
        lengths.push_back(clock.intervalSeconds());
        clock.setSubSteps(static_cast<int>(clock.intervalSeconds() / 6), 6);
        double tau = 0;
        do {
            for (int j = 0; j < 4; ++j)
                tau = clock.enterStage(j);
        } while (!clock.finishSubStep());
        recorded.push_back(clock.hours());
        EXPECT_NEAR(tau, recorded.back() * 3600 * st.dsc / (st.l * st.l), 1e-12);
    }
    EXPECT_EQ(lengths, (std::vector<double>{1200, 3600, 3600}));
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_DOUBLE_EQ(recorded[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(recorded[1], 4.0 / 3);
    EXPECT_DOUBLE_EQ(recorded[2], 7.0 / 3);
}

}  // namespace
