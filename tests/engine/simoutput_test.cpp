#include "simoutput.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using exchange::nearRelative;

namespace {

// A run's output of 48 hourly times on a one-interval mesh whose drug A follows
// 10 (e^-0.25t - e^-t), drug B half of that, drug C nothing.
pmsd::SimulationOutput hourlyOutput()
{
    pmsd::SimulationState state;
    state.n = 1;
    pmsd::SimulationOutput out;
    pmsd::startOutput(state, 49, out);
    for (std::size_t j = 0; j < std::size_t(out.count); ++j) {
        const double t = double(j);
        out.timePoints[j] = t;
        out.bloodConc[0][j] = 10 * (std::exp(-0.25 * t) - std::exp(-t));
        out.bloodConc[1][j] = out.bloodConc[0][j] / 2;
    }
    return out;
}

// The results block's cumulative areas, read back, give the area of every interval as the
// linear trapezoid sum of the run's concentrations within 1e-9, the last hour included; the
// total is the last cumulative value.
TEST(SimulationOutputFile, CumulativeAreasKeepTheDigitsOfEveryInterval)
{
    pmsd::SimulationOutput out = hourlyOutput();
    pmsd::computeAuc(out);
    exchange::Folder folder;
    ASSERT_TRUE(pmsd::appendResults(folder.path() / "results.txt", out));
    const auto lines = exchange::table(folder.linesAfter("results.txt", 0));
    // Per time: one course line and two node lines; then maxima, profile maxima, effect
    // maxima, three peak lines and one cumulative line per time.
    ASSERT_EQ(lines.size(), 3u * 49 + 3 + 3 + 49);
    const std::size_t peaks = 3 * 49 + 3;
    const std::size_t cumulative = peaks + 3;

    struct Interval {
        int from, to;
    };
    for (int d = 0; d < 2; ++d) {
        const std::vector<double>& c = out.bloodConc[std::size_t(d)];
        for (const Interval& interval :
             {Interval{47, 48}, Interval{46, 47}, Interval{40, 48}, Interval{0, 1}, Interval{0, 48}}) {
            SCOPED_TRACE(testing::Message() << "drug " << d << ", " << interval.from << " to " << interval.to << " h");
            double exact = 0;
            for (int j = interval.from + 1; j <= interval.to; ++j)
                exact += (c[std::size_t(j - 1)] + c[std::size_t(j)]) / 2;
            const double shown = lines[cumulative + std::size_t(interval.to)].at(std::size_t(d))
                                 - lines[cumulative + std::size_t(interval.from)].at(std::size_t(d));
            EXPECT_TRUE(nearRelative(shown, exact, 1e-9));
        }
        EXPECT_EQ(lines[peaks + std::size_t(d)].at(2), lines.back().at(std::size_t(d)));
    }
    EXPECT_EQ(lines.back().at(2), 0);
}

}  // namespace
