#include "csprofile.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using exchange::Line;
using exchange::nearRelative;

namespace {

// The header is the index of the last point, the number of points minus one, followed by one time,
// amount line per point.
std::vector<Line> skinPerm3File(const std::vector<double>& t, const std::vector<double>& q)
{
    std::vector<Line> lines{Line(static_cast<int>(t.size()) - 1)};
    for (std::size_t i = 0; i < t.size(); ++i)
        lines.emplace_back(t[i], q[i]);
    return lines;
}

// Fluxes 10, 10, 5, 2.5 at 0.5 .. 3.5 h: the decline exp(0.450...) exp(-0.485203 t), worked
// by hand, with the peak at grid point 3 (0.5 h).
TEST(SurfaceProfileFile, HandWorkedExample)
{
    exchange::Folder folder;
    const auto lines = skinPerm3File({0, 1, 2, 3, 4}, {0, 10, 20, 25, 27.5});
    folder.write("skinperm3.txt", lines);
    ASSERT_TRUE(pmsd::runSurfaceProfile(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("skinperm3.txt", lines.size()));
    // 26 lines: the count 24 and the 25 grid points from 0 to 4 h.
    ASSERT_EQ(appended.size(), 26u);
    EXPECT_EQ(appended[0], std::vector<double>{24});
    for (int i = 0; i <= 24; ++i) {
        SCOPED_TRACE(i);
        const auto& row = appended[static_cast<std::size_t>(i) + 1];
        ASSERT_EQ(row.size(), 2u);
        // Times come back as text with six significant digits (0.833333 for 5/6), so they are
        // compared within 1e-5.
        EXPECT_NEAR(row[0], i / 6.0, 1e-5);
        if (i <= 5) {
            EXPECT_EQ(row[1], 1);
        }
    }
    // These literals match the appended six-digit text, so exact equality holds.
    EXPECT_EQ(appended[7][1], 0.965936);
    EXPECT_EQ(appended[25][1], 0.225313);
}

// Q = Q0 (1 - exp(-k t)) releases a flux declining with k from the first interval on; the
// interval means keep the ratio exp(-k dt) for equal steps, so the profile is
// exp(-k (t - 0.5)) after the peak.
TEST(SurfaceProfile, FirstOrderDeclineGivesItsConstantBack)
{
    for (const double k : {0.1, 0.3, 0.8}) {
        SCOPED_TRACE(k);
        std::vector<double> t;
        std::vector<double> q;
        for (int i = 0; i <= 12; ++i) {
            t.push_back(i);
            q.push_back(100 * (1 - std::exp(-k * i)));
        }
        const auto profile = pmsd::computeSurfaceProfile(t, q);
        // 12 h at six points per hour plus the point at 0 gives 73.
        ASSERT_EQ(profile.size(), 73u);
        for (std::size_t i = 0; i < profile.size(); ++i) {
            // Grid points 0 to 3 cover 0 to 0.5 h, which must stay at 1.
            const double expected = i <= 3 ? 1.0 : std::exp(-k * (profile[i].time - 0.5));
            EXPECT_TRUE(nearRelative(profile[i].ratio, expected, 1e-9)) << "grid point " << i;
        }
        // The log ratio between grid points 12 (2 h) and 72 (12 h), divided by the 10 h between
        // them, must return k.
        const double fitted = std::log(profile[12].ratio / profile[72].ratio) / (profile[72].time - profile[12].time);
        EXPECT_NEAR(fitted, k, 1e-9);
    }
}

TEST(SurfaceProfile, WithoutMeasurableDeclineTheProfileStaysAtOne)
{
    struct Row {
        const char* why;
        std::vector<double> t;
        std::vector<double> q;
        std::size_t size;
    };
    // 19 is 3 h * 6 + 1; a last time of 0.1 h, under one grid step, leaves only the point at 0.
    const Row rows[] = {
        {"flux still rising at the end", {0, 1, 2, 3}, {0, 1, 3, 6}, 19},
        {"no positive flux", {0, 1, 2, 3}, {5, 5, 4, 4}, 19},
        {"no positive flux after the peak", {0, 1, 2, 3}, {0, 4, 4, 4}, 19},
        {"last time below 10 minutes", {0, 0.05, 0.1}, {0, 1, 1.5}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const auto profile = pmsd::computeSurfaceProfile(row.t, row.q);
        ASSERT_EQ(profile.size(), row.size);
        for (const auto& point : profile)
            EXPECT_EQ(point.ratio, 1.0);
        EXPECT_EQ(profile.front().time, 0.0);
    }
}

// Data that cannot be analysed give no profile, never the single point 0, 1 of short data.
TEST(SurfaceProfile, DataThatCannotBeAnalysedGiveNoProfile)
{
    struct Row {
        const char* why;
        std::vector<double> t;
        std::vector<double> q;
    };
    const Row rows[] = {
        {"fewer than three points", {0, 2}, {0, 1}},
        {"times not increasing", {0, 2, 2, 3}, {0, 1, 2, 3}},
        {"a first time before 0", {-1, 2, 3}, {0, 1, 2}},
        {"a value that is not finite", {0, 1, 2}, {0, std::numeric_limits<double>::infinity(), 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_TRUE(pmsd::computeSurfaceProfile(row.t, row.q).empty());
    }
}

TEST(SurfaceProfileFile, DataThatCannotBeAnalysedAppendTheMarkedPoint)
{
    exchange::Folder folder;
    const auto lines = skinPerm3File({0, 1}, {0, 2});
    folder.write("skinperm3.txt", lines);
    ASSERT_TRUE(pmsd::runSurfaceProfile(folder.path()));
    // A marked point 0, -1 for unanalysable data, in contrast to 0, 1 below for short data that
    // were analysed.
    EXPECT_EQ(folder.linesAfter("skinperm3.txt", lines.size()), (std::vector<std::string>{"0", "0,-1"}));

    // Short data are analysed: the profile is the single point 0, 1.
    const auto shortLines = skinPerm3File({0, 0.05, 0.1}, {0, 1, 1.5});
    folder.write("skinperm3.txt", shortLines);
    ASSERT_TRUE(pmsd::runSurfaceProfile(folder.path()));
    EXPECT_EQ(folder.linesAfter("skinperm3.txt", shortLines.size()), (std::vector<std::string>{"0", "0,1"}));
}

}  // namespace
