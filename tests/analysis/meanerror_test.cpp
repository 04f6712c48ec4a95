#include "meanerror.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ComputeMeanError, HandWorkedRows)
{
    struct Row {
        std::vector<double> values;
        double mean, sd;
    };
    const Row rows[] = {
        {{2.0}, 2.0, 0.0},            // one value: no error
        {{1.0, 3.0}, 2.0, 0.0},       // two values: still no error
        {{1.0, 2.0, 3.0}, 2.0, 1.0},  // sum of squares 2 over n - 1 = 2
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5.0, std::sqrt(32.0 / 7.0)},
        {{1e8 + 1, 1e8 + 2, 1e8 + 3}, 1e8 + 2, 1.0},  // no cancellation for close replicates
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.values.size());
        const auto sd = ComputeMeanError(r.values, 0);
        ASSERT_TRUE(sd.has_value());
        EXPECT_DOUBLE_EQ(sd->Mean, r.mean);
        EXPECT_NEAR(sd->Error, r.sd, 1e-12 * std::max(1.0, r.sd));
        const auto se = ComputeMeanError(r.values, 1);
        const double n = double(r.values.size());
        EXPECT_NEAR(se->Error, r.values.size() >= 3 ? r.sd / std::sqrt(n) : 0.0, 1e-12);
    }
    EXPECT_FALSE(ComputeMeanError({}, 0).has_value());
}

}  // namespace
