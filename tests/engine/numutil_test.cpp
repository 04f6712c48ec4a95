/*
 * Tests the numutil index-range containers and numerical routines. The containers are vectors and
 * matrices addressed by given lower and upper bounds. The routines are least-squares lines
 * (optionally on ln y), an exponential fit over a sub-range, and cubic splines with clamped or
 * natural ends. Each test checks hand-worked values.
 */
#include "numutil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a vector indexed 1..n, the layout the routines take. For example, {0, 1, 2} gives v[1] =
// 0 and v[3] = 2.
pmsd::Vector makeVector(std::initializer_list<double> values)
{
    pmsd::Vector v(1, static_cast<int>(values.size()));
    int i = 1;
    for (double x : values)
        v[i++] = x;
    return v;
}

TEST(IndexRangeArrays, ElementBelowTheRangeIsAddressable)
{
    pmsd::Vector v = pmsd::allocVector(1, 9);
    // Index 0 is one below the range 1..9. The same holds for w[-4] below -3 and for k[4] below 5.
    for (int i = 0; i <= 9; ++i)
        v[i] = i;
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[9], 9.0);
    pmsd::Vector w = pmsd::allocVector(-3, 2);
    w[-4] = 1.0;
    w[2] = 2.0;
    EXPECT_EQ(w[-4] + w[2], 3.0);
    pmsd::IntVector k = pmsd::allocIntVector(5, 6);
    k[4] = 7;
    k[6] = 8;
    EXPECT_EQ(k[4] + k[6], 15);
    // The matrix is checked at both corner bounds, and an element never written must read as 0.
    pmsd::Matrix m = pmsd::allocMatrix(0, 2, 1, 3);
    m(0, 1) = 1.0;
    m(2, 3) = 9.0;
    EXPECT_EQ(m(0, 1) + m(2, 3), 10.0);
    EXPECT_EQ(m(1, 2), 0.0);
}

TEST(FitLine, HandWorkedLines)
{
    struct Row {
        std::initializer_list<double> x, y;
        bool logMode;
        double slope, intercept;
    };
    const double e = std::exp(1.0);
    // For the last row, Sxy = 3.5 and Sxx = 5 give slope 0.7, and the intercept is 3.75 - 0.7·2.5
    // = 2.
    const Row rows[] = {
        {{0, 1, 2}, {1, 3, 5}, false, 2.0, 1.0},
        {{0, 1, 2}, {1, e, e * e}, true, 1.0, 0.0},
        // ln y of the two positive points is 0; the zero point has no logarithm and is left out.
        {{0, 1, 2}, {1, 0, 1}, true, 0.0, 0.0},
        // Left out, not taken as ln y = 0: the line through (0, ln 2) and (2, ln 8).
        {{0, 1, 2}, {2, -1, 8}, true, std::log(2.0), std::log(2.0)},
        {{1, 2, 3, 4}, {2, 4, 5, 4}, false, 0.7, 2.0},
    };
    for (const Row& r : rows) {
        // Failures are labelled with the row index.
        SCOPED_TRACE(&r - rows);
        const pmsd::Vector x = makeVector(r.x);
        const pmsd::Vector y = makeVector(r.y);
        double slope = 0, intercept = 0, r2 = 0;
        // The fit covers positions 1 through n, inclusive.
        pmsd::fitLine(slope, intercept, 1, static_cast<int>(r.x.size()), x, y, r2, r.logMode);
        EXPECT_NEAR(slope, r.slope, 1e-12);
        EXPECT_NEAR(intercept, r.intercept, 1e-12);
    }
}

TEST(FitLine, RSquaredOfExactAndScatteredLines)
{
    double slope = 0, intercept = 0, r2 = 0;
    pmsd::fitLine(slope, intercept, 1, 3, makeVector({0, 1, 2}), makeVector({1, 3, 5}), r2, false);
    EXPECT_NEAR(r2, 1.0, 1e-12);
    // Sxy = 3.5, Sxx = 5, Syy = 4.75: r² = 12.25/23.75.
    pmsd::fitLine(slope, intercept, 1, 4, makeVector({1, 2, 3, 4}), makeVector({2, 4, 5, 4}), r2, false);
    EXPECT_NEAR(r2, 12.25 / 23.75, 1e-12);
}

TEST(FitLine, SubRangeAndDegenerateRange)
{
    const pmsd::Vector x = makeVector({0, 1, 2, 3});
    const pmsd::Vector y = makeVector({100, 1, 3, 5});
    double slope = 0, intercept = 0, r2 = 0;
    // The range 2..4 leaves out the outlier at y = 100. The line through (1,1), (2,3), (3,5) has
    // slope 2 and intercept -1.
    pmsd::fitLine(slope, intercept, 2, 4, x, y, r2, false);
    EXPECT_NEAR(slope, 2.0, 1e-12);
    EXPECT_NEAR(intercept, -1.0, 1e-12);
    // A one-point range has no spread in x, and the slope is expected to come out non-finite.
    pmsd::fitLine(slope, intercept, 2, 2, x, y, r2, false);
    EXPECT_FALSE(std::isfinite(slope));
}

TEST(ExponentialLine, CoefficientAndRateOfAnExactDecay)
{
    // y = 3 exp(-0.5 x) at x = 1..4; the point at x = 0 lies outside the range fitted.
    const pmsd::Vector x = makeVector({0, 1, 2, 3, 4});
    const pmsd::Vector y =
        makeVector({-1, 3 * std::exp(-0.5), 3 * std::exp(-1.0), 3 * std::exp(-1.5), 3 * std::exp(-2.0)});
    double coefficient = 0, rate = 0;
    // Here n is 5 and the range is 2..5. Since ln y = ln 3 - 0.5x, the rate is reported as the
    // positive 0.5.
    ASSERT_TRUE(pmsd::exponentialLine(x, y, 5, 2, 5, coefficient, rate));
    EXPECT_NEAR(coefficient, 3.0, 1e-12);
    EXPECT_NEAR(rate, 0.5, 1e-12);
    // The outputs are set to 7 so the failing calls can be shown to leave them untouched.
    coefficient = rate = 7;
    EXPECT_FALSE(pmsd::exponentialLine(x, y, 4, 2, 5, coefficient, rate));  // past n
    EXPECT_FALSE(pmsd::exponentialLine(x, y, 5, 0, 3, coefficient, rate));  // below 1
    EXPECT_FALSE(pmsd::exponentialLine(x, y, 5, 4, 3, coefficient, rate));  // empty
    EXPECT_EQ(coefficient, 7);
    EXPECT_EQ(rate, 7);
}

TEST(Spline, ReproducesACubicWithExactEndSlopes)
{
    // f(x) = x³ - 2x: a clamped spline with the true end slopes reproduces it exactly.
    auto f = [](double x) { return x * x * x - 2 * x; };
    auto fp = [](double x) { return 3 * x * x - 2; };
    const pmsd::Vector x = makeVector({-1.0, 0.0, 0.5, 2.0, 3.0});
    pmsd::Vector y(1, 5);
    for (int i = 1; i <= 5; ++i)
        y[i] = f(x[i]);
    pmsd::Vector y2(1, 5);
    // The clamped end slopes are f'(-1) = 1 and f'(3) = 25.
    pmsd::buildSpline(x, y, 5, fp(-1.0), fp(3.0), y2);
    for (double at : {-1.0, -0.3, 0.25, 1.7, 2.9, 3.0}) {
        SCOPED_TRACE(at);
        EXPECT_NEAR(pmsd::evaluateSpline(x, y, y2, 5, at), f(at), 1e-12);
    }
    // y2 holds the spline's second derivatives, which for x³ - 2x equal 6x at each knot.
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(y2[i], 6 * x[i], 1e-12);
}

TEST(Spline, NaturalEndsAndTheThreshold)
{
    const pmsd::Vector x = makeVector({0, 1, 2});
    const pmsd::Vector y = makeVector({0, 1, 0});
    pmsd::Vector y2(1, 3);
    // End slopes of 1e30 select natural ends, with zero second derivatives at both ends.
    pmsd::buildSpline(x, y, 3, 1e30, 1e30, y2);
    EXPECT_EQ(y2[1], 0.0);
    EXPECT_EQ(y2[3], 0.0);
    // Natural spline through three points: 4·y2[2] = 6·(-2) gives y2[2] = -3.
    EXPECT_NEAR(y2[2], -3.0, 1e-12);
    EXPECT_NEAR(pmsd::evaluateSpline(x, y, y2, 3, 1.0), 1.0, 1e-12);
    // At x = 0.5 both weights are 0.5. The linear part gives 0.5, and with y2[1] = 0 only the
    // (0.125 - 0.5)·y2[2]/6 cubic term remains.
    EXPECT_NEAR(pmsd::evaluateSpline(x, y, y2, 3, 0.5), 0.5 + (0.125 - 0.5) * -3.0 / 6.0, 1e-12);
    // 9.9e29 is just below the threshold, so it is taken as a real end slope and y2[1] is no
    // longer zero.
    pmsd::buildSpline(x, y, 3, 9.9e29, 1e30, y2);
    EXPECT_NE(y2[1], 0.0);
}

}  // namespace
