#include "regression.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using exchange::Line;
using exchange::nearRelative;

namespace {

// Cumulative amount through a membrane, initially empty, with a constant donor and a sink:
// Q = J (t - lag) - (12 J lag / pi^2) sum (-1)^n / n^2 exp(-n^2 pi^2 t / (6 lag)).
double membraneAmount(double flux, double lag, double t)
{
    if (t == 0)
        return 0;
    const double pi2 = std::numbers::pi * std::numbers::pi;
    double series = 0;
    for (int n = 1; n <= 400; ++n)
        series += (n % 2 ? -1.0 : 1.0) / (double(n) * n) * std::exp(-n * n * pi2 * t / (6 * lag));
    return flux * (t - lag) - 12 * flux * lag / pi2 * series;
}

std::vector<Line> skinPermFile(int automatic, int points, double h, const std::vector<double>& t,
                               const std::vector<double>& q)
{
    std::vector<Line> lines{Line(2, automatic, static_cast<int>(t.size()) - 1, points), Line(h, 0.1)};
    for (std::size_t i = 0; i < t.size(); ++i)
        lines.emplace_back(t[i], q[i]);
    return lines;
}

TEST(SteadyStateRegressionFile, AutomaticFindsFluxAndLagOfMembraneData)
{
    exchange::Folder folder;
    std::vector<double> t;
    std::vector<double> q;
    for (int i = 0; i <= 24; ++i) {
        t.push_back(0.5 * i);
        q.push_back(membraneAmount(3.6, 1.0, t.back()));
    }
    const auto lines = skinPermFile(1, 5, 0.002, t, q);
    folder.write("skinperm1.txt", lines);

    ASSERT_TRUE(pmsd::runSteadyStateRegression(folder.path(), 0));

    const auto appended = exchange::table(folder.linesAfter("skinperm1.txt", lines.size()));
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_EQ(appended[0], std::vector<double>{1});
    ASSERT_EQ(appended[1].size(), 4u);
    EXPECT_TRUE(nearRelative(appended[1][0], 3.6, 0.005));
    EXPECT_TRUE(nearRelative(appended[1][2], 1.0, 0.005));
    EXPECT_NEAR(appended[1][1], -appended[1][0] * appended[1][2], 1e-4);
    EXPECT_GT(appended[1][3], 0.999);
    ASSERT_EQ(appended[2].size(), 2u);
    const int start = static_cast<int>(appended[2][0]);
    const int length = static_cast<int>(appended[2][1]);
    EXPECT_GE(length, 3);
    EXPECT_LE(start + length - 1, 24);
    EXPECT_LT(length, 25);
}

TEST(SteadyStateRegressionFile, StrippedSkinModesUseTheSecondFile)
{
    for (const int mode : {1, 2, -1}) {
        SCOPED_TRACE(mode);
        exchange::Folder folder;
        const auto lines = skinPermFile(0, 2, 0.002, {0, 1, 2}, {0, 1, 2});
        folder.write("skinperm2.txt", lines);
        ASSERT_TRUE(pmsd::runSteadyStateRegression(folder.path(), mode));
        EXPECT_EQ(folder.linesAfter("skinperm2.txt", lines.size()).size(), 1u + 2u + 1u);
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "skinperm1.txt"));
    }
}

// Manual mode reports N - w + 2 windows of w points, in order of start, then "0,w".
TEST(SteadyStateRegressionFile, ManualModeReportsEveryWindow)
{
    struct Row {
        int last;
        int points;
    };
    const Row rows[] = {{5, 3}, {5, 6}, {8, 2}, {10, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "N " << row.last << " w " << row.points);
        exchange::Folder folder;
        std::vector<double> t;
        std::vector<double> q;
        for (int i = 0; i <= row.last; ++i) {
            t.push_back(i);
            q.push_back(3.6 * (i - 1.0));
        }
        const auto lines = skinPermFile(0, row.points, 0.002, t, q);
        folder.write("skinperm1.txt", lines);
        ASSERT_TRUE(pmsd::runSteadyStateRegression(folder.path(), 0));

        const auto appended = exchange::table(folder.linesAfter("skinperm1.txt", lines.size()));
        const int windows = row.last - row.points + 2;
        ASSERT_EQ(appended.size(), static_cast<std::size_t>(windows + 2));
        EXPECT_EQ(appended.front(), std::vector<double>{double(windows)});
        for (int s = 1; s <= windows; ++s) {
            ASSERT_EQ(appended[s].size(), 4u);
            EXPECT_NEAR(appended[s][0], 3.6, 1e-5);
            EXPECT_NEAR(appended[s][1], -3.6, 1e-5);
            EXPECT_NEAR(appended[s][2], 1.0, 1e-5);
            EXPECT_NEAR(appended[s][3], 1.0, 1e-5);
        }
        EXPECT_EQ(appended.back(), (std::vector<double>{0, double(row.points)}));
    }
}

TEST(SteadyStateRegression, ManualWindowsFollowTheirOwnPoints)
{
    // Lines through (0,0),(1,1),(2,4): slope 2, intercept -1/3; through (1,1),(2,4),(3,9):
    // slope 4, intercept -10/3, r^2 64 / (2 * 98/3) = 48/49.
    const auto result = pmsd::computeSteadyStateRegression(false, 3, 0.002, {0, 1, 2, 3}, {0, 1, 4, 9});
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_NEAR(result.rows[0].slope, 2, 1e-12);
    EXPECT_NEAR(result.rows[0].intercept, -1.0 / 3, 1e-12);
    EXPECT_NEAR(result.rows[0].lagTime, 1.0 / 6, 1e-12);
    EXPECT_NEAR(result.rows[1].slope, 4, 1e-12);
    EXPECT_NEAR(result.rows[1].intercept, -10.0 / 3, 1e-12);
    EXPECT_NEAR(result.rows[1].rSquared, 48.0 / 49.0, 1e-12);
}

TEST(SteadyStateRegression, UndefinedWindowsAndImpossibleSearchesSaySo)
{
    // Two points at one time: the first window has no line and is written as zeros.
    auto manual = pmsd::computeSteadyStateRegression(false, 2, 0.002, {1, 1, 2}, {1, 2, 3});
    ASSERT_EQ(manual.rows.size(), 2u);
    EXPECT_EQ(manual.rows[0].slope, 0);
    EXPECT_EQ(manual.rows[0].rSquared, 0);
    EXPECT_EQ(manual.rows[1].slope, 1);

    // A window length outside 2..N+1 forms no window.
    for (const int w : {1, 0, 5}) {
        manual = pmsd::computeSteadyStateRegression(false, w, 0.002, {0, 1, 2, 3}, {0, 1, 2, 3});
        EXPECT_TRUE(manual.rows.empty());
        EXPECT_EQ(manual.points, w);
    }

    // Falling amounts never give a positive flux; three points give no window of three that
    // leaves a point out. Both searches end at once, keeping the length asked for.
    const auto falling = pmsd::computeSteadyStateRegression(true, 4, 0.002, {0, 1, 2, 3, 4, 5}, {9, 8, 7, 6, 5, 4});
    EXPECT_TRUE(falling.rows.empty());
    EXPECT_EQ(falling.points, 4);
    const auto few = pmsd::computeSteadyStateRegression(true, 3, 0.002, {0, 1, 2}, {0, 1, 3});
    EXPECT_TRUE(few.rows.empty());
}

TEST(SteadyStateRegressionFile, FailedSearchKeepsTheLayout)
{
    exchange::Folder folder;
    const auto lines = skinPermFile(1, 4, 0.002, {0, 1, 2, 3, 4, 5}, {9, 8, 7, 6, 5, 4});
    folder.write("skinperm1.txt", lines);
    ASSERT_TRUE(pmsd::runSteadyStateRegression(folder.path(), 0));
    EXPECT_EQ(folder.linesAfter("skinperm1.txt", lines.size()), (std::vector<std::string>{"0", "0,4"}));
}

// Automatic searches of membrane data: the window, flux and lag are those the search gave
// while it summed all 1000 terms of every series (taken from that search once), and they
// agree with the closed form of the data. Shortening the series must change none of them.
TEST(SteadyStateRegression, AutomaticSearchKeepsItsChoiceOnMembraneData)
{
    struct Row {
        const char* what;
        int points;
        double step, flux, lag, scatter, h;
        int start, length;
        double slope, lagTime;
    };
    const Row rows[] = {
        {"101 points, scatter 0.2 %", 101, 0.5, 3.6, 1.0, 0.002, 0.002, 7, 3, 3.5996614034733003, 1.0004080333967835},
        {"49 exact points", 49, 1.0, 0.9, 3.7037037037037037, 0.0, 0.002, 46, 3, 0.89999999840080136,
         3.7037036226400057},
        {"201 points, scatter 0.2 %", 201, 0.5, 3.6, 1.0, 0.002, 0.002, 7, 3, 3.5996614034733003, 1.0004080333967835},
        // Every window at steady state fits; rounding alone orders their scores.
        {"201 exact points", 201, 0.25, 1.2, 2.0, 0.0, 0.002, 177, 5, 1.2000000000000057, 2.0000000000002083},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<double> t;
        std::vector<double> q;
        for (int i = 0; i < row.points; ++i) {
            t.push_back(row.step * i);
            q.push_back(membraneAmount(row.flux, row.lag, t.back()) * (1 + row.scatter * ((i * 7919) % 13 - 6) / 6.0));
        }
        const auto result = pmsd::computeSteadyStateRegression(true, 5, row.h, t, q);
        ASSERT_EQ(result.rows.size(), 1u);
        EXPECT_EQ(result.start, row.start);
        EXPECT_EQ(result.points, row.length);
        EXPECT_EQ(result.rows[0].slope, row.slope);
        EXPECT_EQ(result.rows[0].lagTime, row.lagTime);
        EXPECT_NEAR(result.rows[0].slope, row.flux, 1e-3 * row.flux);
        EXPECT_NEAR(result.rows[0].lagTime, row.lag, 1e-3 * row.lag);
    }
}

// Four points: only the windows 0..2 (r^2 0.82) and 1..3 (r^2 0.9991) are examined; the
// second alone passes the first threshold.
TEST(SteadyStateRegression, AutomaticWithFourPointsExaminesTwoWindows)
{
    const auto result = pmsd::computeSteadyStateRegression(true, 3, 0.002, {0, 1, 2, 3}, {0, 0.2, 2, 4});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.start, 1);
    EXPECT_EQ(result.points, 3);
    EXPECT_NEAR(result.rows[0].slope, 1.9, 1e-12);
}

}  // namespace
