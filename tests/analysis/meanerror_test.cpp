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

// Replicates a x_i have the mean a mean(x) and the error a S.D.(x), also where the squares of
// their deviations would overflow (a = 1e300) or underflow (a = 1e-300, and a value below
// the smallest normal double).
TEST(ComputeMeanError, ScaledReplicatesScaleTheirMeanAndError)
{
    struct Row {
        std::vector<double> values;
        double mean, sd;  // hand-worked for a = 1
    };
    const Row rows[] = {
        {{1, 2, 3}, 2, 1},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5, std::sqrt(32.0 / 7.0)},
        {{3, 3, 3, 3}, 3, 0},
        {{0, 0, 6}, 2, std::sqrt(12.0)},
    };
    for (const double a : {1e300, 1e-300, 1.7e308 / 9, 1e-310}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "a " << a << ", " << r.values.size() << " values");
            std::vector<double> scaled;
            for (double x : r.values)
                scaled.push_back(a * x);
            // A subnormal a x_i holds some 44 bits, not 53.
            const double tolerance = a < 1e-307 ? 1e-12 : 1e-14;
            for (qint16 errorType : {0, 1}) {
                const auto result = ComputeMeanError(scaled, errorType);
                ASSERT_TRUE(result.has_value());
                const double error = errorType == 0 ? r.sd : r.sd / std::sqrt(double(r.values.size()));
                EXPECT_NEAR(result->Mean / a, r.mean, tolerance * r.mean);
                EXPECT_NEAR(result->Error / a, error, tolerance * error);
                EXPECT_TRUE(std::isfinite(result->Error));
            }
        }
    }
}

}  // namespace
