#include "simoutput.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using exchange::nearRelative;

namespace {

// A run's output of 48 hourly times whose drug A follows 10 (e^-0.25t - e^-t), drug B half
// of that, drug C nothing; one depth node.
pmsd::SimulationOutput hourlyOutput()
{
    pmsd::SimulationOutput out;
    out.count = 49;
    out.nodes = 1;
    const std::size_t size = std::size_t(out.count);
    out.timePoints.assign(size, 0.0);
    for (int d = 0; d < 3; ++d) {
        out.amount[d].assign(size, 0.0);
        out.bloodConc[d].assign(size, 0.0);
        out.cumAuc[d].assign(size, 0.0);
    }
    out.effectSiteConc.assign(size, 0.0);
    out.effectValues.assign(size, 0.0);
    out.profiles.reset(new double[size * pmsd::ProfileCount]());
    out.profileRows = out.count;
    for (std::size_t j = 0; j < size; ++j) {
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
    // Per time: one course line and one profile line; then maxima, profile maxima, effect
    // maxima, three peak lines and one cumulative line per time.
    ASSERT_EQ(lines.size(), 2u * 49 + 3 + 3 + 49);
    const std::size_t peaks = 2 * 49 + 3;
    const std::size_t cumulative = peaks + 3;

    struct Interval {
        int from, to;
    };
    for (int d = 0; d < 2; ++d) {
        const std::vector<double>& c = out.bloodConc[std::size_t(d)];
        for (const Interval& interval : {Interval{47, 48}, Interval{46, 47}, Interval{40, 48}, Interval{0, 1},
                                         Interval{0, 48}}) {
            SCOPED_TRACE(testing::Message() << "drug " << d << ", " << interval.from << " to " << interval.to << " h");
            double exact = 0;
            for (int j = interval.from + 1; j <= interval.to; ++j)
                exact += (c[std::size_t(j - 1)] + c[std::size_t(j)]) / 2;
            const double shown = lines[cumulative + std::size_t(interval.to)].at(std::size_t(d)) -
                                 lines[cumulative + std::size_t(interval.from)].at(std::size_t(d));
            EXPECT_TRUE(nearRelative(shown, exact, 1e-9));
        }
        EXPECT_EQ(lines[peaks + std::size_t(d)].at(2), lines.back().at(std::size_t(d)));
    }
    EXPECT_EQ(lines.back().at(2), 0);
}

}  // namespace
