/*
 * Tests the deconvolution engine, both through its exchange file and through direct calls to
 * computeDeconvolution. deconvFile writes the header line (last point index, unit), then one time
 * and concentration pair per line, then the eight response values one per line. The file tests run
 * the file interface and read back the appended table: a count line, then one row per grid point
 * holding time, response, a third value and fraction absorbed. The direct tests check grid size
 * and step, unit scaling, and that the time-0 concentration is ignored.
 */
#include "deconv.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using exchange::Line;
using exchange::nearRelative;

namespace {

// Intravenous response per 1 mg: 4 exp(-t) + 2 exp(-0.3 t) mcg/mL. The method takes the
// mean response over a grid step by the trapezoid rule, so its phases must be slow against
// the 20-minute grid of a 24 h data set (this one is resolved to 0.4 %).
constexpr std::array<double, 8> kResponse = {4, 1, 2, 0.3, 0, 0, 1, 2};

// Concentration after a constant input of `rate` mcg/h from time 0, convolved exactly
// with that response: rate/1000 * sum A/k (1 - exp(-k t)).
double constantInputConcentration(double rate, double t)
{
    // Dividing by 1000 turns mcg into mg, since the response is per 1 mg; e.g. rate 50 at t = 1
    // gives 0.05 * (4 * 0.632 + 6.667 * 0.259) ≈ 0.213 mcg/mL.
    return rate / 1000 * (4 * (1 - std::exp(-t)) + 2 / 0.3 * (1 - std::exp(-0.3 * t)));
}

std::vector<Line> deconvFile(int unit, const std::vector<double>& t, const std::vector<double>& c,
                             const std::array<double, 8>& p)
{
    // The first value is the index of the last point, so 18 observations write 17.
    std::vector<Line> lines{Line(static_cast<int>(t.size()) - 1, unit)};
    for (std::size_t i = 0; i < t.size(); ++i)
        lines.emplace_back(t[i], c[i]);
    for (double value : p)
        lines.emplace_back(value);
    return lines;
}

// 50 mcg/h of a 2 mg transdermal dose: 2.5 % of the dose per hour.
TEST(DeconvolutionFile, ConstantInputGivesItsFractionAbsorbed)
{
    const std::vector<double> t = {0, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24};
    std::vector<double> c;
    for (double time : t)
        c.push_back(constantInputConcentration(50, time));
    exchange::Folder folder;
    const auto lines = deconvFile(1, t, c, kResponse);
    folder.write("deconv.txt", lines);

    ASSERT_TRUE(pmsd::runDeconvolution(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("deconv.txt", lines.size()));
    ASSERT_EQ(appended.size(), 74u);
    // A 24 h data set gives a 73-point grid 1/3 h apart; the first row is time 0 with the full
    // response 4 + 2 = 6 and zeros after it.
    EXPECT_EQ(appended[0], std::vector<double>{73});
    EXPECT_EQ(appended[1], (std::vector<double>{0, 6, 0, 0}));
    int checked = 0;
    for (std::size_t i = 1; i < appended.size(); ++i) {
        const auto& row = appended[i];
        ASSERT_EQ(row.size(), 4u);
        const double time = (i - 1) / 3.0;
        EXPECT_TRUE(nearRelative(row[0], time, 5e-6));
        EXPECT_TRUE(nearRelative(row[1], 4 * std::exp(-time) + 2 * std::exp(-0.3 * time), 5e-6));
        // The slack admits time 1 even if (i - 1) / 3.0 rounds just below it. Rows from 1 h to 24
        // h in thirds of an hour make the 70 checked rows.
        if (time >= 1.0 - 1e-12) {
            SCOPED_TRACE(time);
            // 50 mcg/h of 2000 mcg is 2.5 % of the dose per hour, checked to within 1 %.
            EXPECT_TRUE(nearRelative(row[3], 2.5 * time, 0.01));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 70);
}

TEST(Deconvolution, GridHasAtLeast73PointsInWholeHourSteps)
{
    struct Row {
        double last;
        std::size_t size;
        double step;
    };
    // Each row gives the last time, the grid size and the first step; e.g. 10.5 h gives 81 points
    // 10.5 / 80 = 0.13125 h apart, and 100 h gives 101 points 1 h apart.
    const Row rows[] = {
        {24, 73, 1 / 3.0}, {10.5, 81, 0.13125}, {100, 101, 1}, {71.9, 143, 71.9 / 142}, {1, 73, 1 / 72.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.last);
        pmsd::DeconvolutionInput input;
        input.t = {0, row.last / 3, row.last / 2, row.last};
        input.c = {0, 1, 1, 0.5};
        input.p = kResponse;
        const auto computed = pmsd::computeDeconvolution(input);
        ASSERT_EQ(computed.size(), row.size);
        EXPECT_NEAR(computed[1].time, row.step, 1e-12);
        EXPECT_NEAR(computed.back().time, row.last, 1e-9);
    }
}

TEST(Deconvolution, UnitScalesTheResponseAndPointZeroIsIgnored)
{
    pmsd::DeconvolutionInput input;
    input.t = {0, 1, 2, 4, 8, 24};
    input.c = {0, 0.5, 0.8, 0.7, 0.4, 0.1};
    input.p = kResponse;
    const auto micrograms = pmsd::computeDeconvolution(input);
    input.unit = 0;
    const auto milligrams = pmsd::computeDeconvolution(input);
    ASSERT_EQ(micrograms.size(), milligrams.size());
    // Unit 0 multiplies the response by 1000 relative to the microgram run.
    EXPECT_DOUBLE_EQ(milligrams[0].response, 1000 * micrograms[0].response);

    input.unit = 1;
    // Changing only the time-0 concentration must leave every concentration and fraction absorbed
    // unchanged.
    input.c[0] = 3;
    const auto shifted = pmsd::computeDeconvolution(input);
    ASSERT_EQ(shifted.size(), micrograms.size());
    for (std::size_t i = 0; i < shifted.size(); ++i) {
        EXPECT_EQ(shifted[i].concentration, micrograms[i].concentration);
        EXPECT_EQ(shifted[i].fractionAbsorbed, micrograms[i].fractionAbsorbed);
    }
}

// Data that would loop or give infinite values append the count 0 and one row of zeros.
TEST(DeconvolutionFile, DataThatCannotBeAnalysedSaySo)
{
    struct Row {
        const char* why;
        std::vector<double> t;
        std::array<double, 8> p;
    };
    const Row rows[] = {
        {"last time below 1 h", {0, 0.2, 0.5, 0.9}, kResponse},
        {"zero intravenous dose", {0, 1, 2, 4}, {8, 2, 2, 0.5, 0, 0, 0, 2}},
        {"zero transdermal dose", {0, 1, 2, 4}, {8, 2, 2, 0.5, 0, 0, 1, 0}},
        {"no response at time 0", {0, 1, 2, 4}, {0, 2, 0, 0.5, 0, 0, 1, 2}},
        {"equal times", {0, 1, 1, 4}, kResponse},
        {"one point for the spline", {0, 4}, kResponse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        exchange::Folder folder;
        // Concentrations are all 1 so that only the times and response values decide the outcome.
        const std::vector<double> c(row.t.size(), 1.0);
        const auto lines = deconvFile(1, row.t, c, row.p);
        folder.write("deconv.txt", lines);
        // The run still returns true; the failure shows only in the count 0 and the single row of
        // zeros.
        ASSERT_TRUE(pmsd::runDeconvolution(folder.path()));
        EXPECT_EQ(folder.linesAfter("deconv.txt", lines.size()), (std::vector<std::string>{"0", "0,0,0,0"}));
    }
}

}  // namespace
