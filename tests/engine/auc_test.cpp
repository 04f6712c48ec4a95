/*
 * Tests the cumulative area under a concentration curve two ways: computeCumulativeAuc on time and
 * concentration vectors, and runCumulativeAuc on a pkauc.txt written into a temporary folder,
 * whose appended lines are read back after the input lines. The direct cases fix the rule for each
 * segment (linear while rising, level or falling to zero; log trapezoid while falling between
 * positive values) and which inputs give an empty result instead of areas. The file cases check
 * exactness on exponential data, that the input bytes stay in front, the trailing newline, the -1
 * marking and that missing or short files are left as they were.
 */
#include "auc.h"

#include "exchange_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using exchange::Line;
using exchange::nearRelative;

namespace {

// One case: the times, the concentrations and the expected cumulative area at each time, where an
// empty auc means no result at all.
struct AucCase {
    const char* name;
    std::vector<double> t;
    std::vector<double> c;
    std::vector<double> auc;
};

TEST(CumulativeAuc, HandWorkedSegments)
{
    // Worked values: a single point (2, 3) is a triangle from the origin, 2 * 3 / 2 = 3; the fall
    // from 10 to 5 over 1 h adds (5 - 10) / ln(5 / 10) = 5 / ln 2.
    const AucCase cases[] = {
        {"single point: triangle from the origin", {2}, {3}, {3}},
        {"falling segment uses the log trapezoid", {0, 1, 2}, {0, 10, 5}, {0, 5, 5 + 5 / std::numbers::ln2}},
        {"equal concentrations are linear", {1, 2}, {4, 4}, {2, 6}},
        {"a fall to zero is linear", {1, 2}, {4, 0}, {2, 4}},
        {"rising segment is linear", {0, 2}, {1, 3}, {0, 4}},
    };
    for (const AucCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> auc = pmsd::computeCumulativeAuc(c.t, c.c);
        ASSERT_EQ(auc.size(), c.auc.size());
        for (std::size_t i = 0; i < auc.size(); ++i)
            EXPECT_NEAR(auc[i], c.auc[i], 1e-12);
    }
}

// Data no area can be computed from give no result rather than areas of 0, which all-zero
// concentrations give.
TEST(CumulativeAuc, DataThatCannotBeAnalysedGiveNoArea)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The all-zero case stays in the table so that "no result" and "areas of 0" remain
    // distinguishable; with equal times the segment from 1 to 1 has zero width and adds 0.
    const AucCase cases[] = {
        {"an area that overflows", {0, 1e300}, {1e300, 2e300}, {}},
        {"a negative concentration", {0, 1, 2}, {0, 4, -1}, {}},
        {"a time before the one preceding it", {0, 2, 1}, {1, 2, 3}, {}},
        {"a first time before 0", {-1, 1}, {1, 2}, {}},
        {"a value that is not a number", {0, nan}, {1, 2}, {}},
        {"all concentrations 0: a genuine area of 0", {0, 1, 2}, {0, 0, 0}, {0, 0, 0}},
        {"equal times add nothing", {0, 1, 1}, {2, 2, 4}, {0, 2, 2}},
    };
    for (const AucCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared exactly, so a case expecting no result fails if any area
        // comes back.
        EXPECT_EQ(pmsd::computeCumulativeAuc(c.t, c.c), c.auc);
    }
}

// pkauc.txt through the analysis: falling exponential data from time 0 give the exact
// integral 10/k (1 - exp(-k t)), since the log trapezoid integrates an exponential exactly.
TEST(CumulativeAucFile, ExactForExponentialDecline)
{
    exchange::Folder folder;
    const double k = 0.3;
    // The first line holds the index of the last point: 12 here for the 13 points at hours 0 to
    // 12.
    std::vector<Line> lines{Line(12)};
    for (int i = 0; i <= 12; ++i)
        lines.emplace_back(1.0 * i, 10 * std::exp(-k * i));
    folder.write("pkauc.txt", lines);

    ASSERT_TRUE(pmsd::runCumulativeAuc(folder.path()));

    const auto appended = exchange::table(folder.linesAfter("pkauc.txt", lines.size()));
    ASSERT_EQ(appended.size(), 13u);
    for (int i = 0; i <= 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(appended[i].size(), 1u);
        const double exact = 10 / k * (1 - std::exp(-k * i));
        // At time 0 the exact area is 0, which a relative comparison cannot test, so it is
        // compared exactly.
        if (i == 0)
            EXPECT_EQ(appended[i][0], 0.0);
        else
            EXPECT_TRUE(nearRelative(appended[i][0], exact, 5e-6));
    }
}

TEST(CumulativeAucFile, WorkedExampleAppendedAfterTheProgramsLines)
{
    exchange::Folder folder;
    const std::vector<Line> lines{Line(2), Line(0.0, 0.0), Line(1.0, 10.0), Line(2.0, 5.0)};
    folder.write("pkauc.txt", lines);
    const std::string before = folder.read("pkauc.txt");

    ASSERT_TRUE(pmsd::runCumulativeAuc(folder.path()));

    const std::string after = folder.read("pkauc.txt");
    // Only appended text may follow: the bytes the program wrote must come back unchanged in
    // front.
    EXPECT_EQ(after.substr(0, before.size()), before);
    const auto appended = folder.linesAfter("pkauc.txt", lines.size());
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_EQ(appended[0], "0");
    EXPECT_EQ(appended[1], "5");
    // A relative tolerance of 1e-15 passes only if the written value keeps the full precision of a
    // double.
    EXPECT_TRUE(nearRelative(std::stod(appended[2]), 5 + 5 / std::numbers::ln2, 1e-15)) << appended[2];
    EXPECT_EQ(after.back(), '\n');
}

// Hourly blood concentrations of a one-compartment oral curve to 48 h, 10 (e^-0.25t - e^-t):
// the area of every interval, the difference of two appended values, is the sum of its
// segments (linear while the curve rises, logarithmic while it falls) within 1e-9, however
// small a late interval is beside the cumulative area before it.
TEST(CumulativeAucFile, IntervalsKeepTheirDigitsToTheLastHour)
{
    const auto c = [](int hour) { return 10 * (std::exp(-0.25 * hour) - std::exp(-1.0 * hour)); };
    const auto segment = [&](int hour) {  // the area from hour - 1 to hour
        const double before = c(hour - 1);
        const double after = c(hour);
        // Mirrors the expected rule: log trapezoid when the concentration falls, linear otherwise,
        // equal values included.
        return before > after ? (after - before) / std::log(after / before) : (before + after) / 2;
    };
    exchange::Folder folder;
    std::vector<Line> lines{Line(48)};
    for (int i = 0; i <= 48; ++i)
        lines.emplace_back(1.0 * i, c(i));
    folder.write("pkauc.txt", lines);
    ASSERT_TRUE(pmsd::runCumulativeAuc(folder.path()));
    const auto appended = exchange::table(folder.linesAfter("pkauc.txt", lines.size()));
    ASSERT_EQ(appended.size(), 49u);

    struct Interval {
        int from, to;
    };
    for (const Interval& interval :
         {Interval{47, 48}, Interval{46, 47}, Interval{40, 48}, Interval{0, 1}, Interval{0, 48}, Interval{24, 25}}) {
        SCOPED_TRACE(testing::Message() << interval.from << " to " << interval.to << " h");
        double exact = 0;
        for (int hour = interval.from + 1; hour <= interval.to; ++hour)
            exact += segment(hour);
        // Near 48 h, c is about 10 * e^-11.75, roughly 8e-5, beside a cumulative area near 30, so
        // this difference keeps its digits only if the appended values carry all of theirs.
        const double shown = appended[std::size_t(interval.to)].at(0) - appended[std::size_t(interval.from)].at(0);
        EXPECT_TRUE(nearRelative(shown, exact, 1e-9)) << shown << " against " << exact;
    }
}

TEST(CumulativeAucFile, DataThatCannotBeAnalysedAreMarkedOnEveryLine)
{
    exchange::Folder folder;
    const std::vector<Line> lines{Line(2), Line(0.0, 1.0), Line(1.0, -2.0), Line(2.0, 1.0)};
    folder.write("pkauc.txt", lines);
    ASSERT_TRUE(pmsd::runCumulativeAuc(folder.path()));
    // A negative concentration marks every expected line, one per point, with -1.
    EXPECT_EQ(folder.linesAfter("pkauc.txt", lines.size()), (std::vector<std::string>{"-1", "-1", "-1"}));
}

TEST(CumulativeAucFile, MissingOrShortFileAppendsNothing)
{
    exchange::Folder folder;
    EXPECT_FALSE(pmsd::runCumulativeAuc(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pkauc.txt"));

    // The header promises four points but only two follow, so nothing is appended and the file
    // stays byte for byte as written.
    const std::vector<Line> lines{Line(3), Line(0.0, 1.0), Line(1.0, 2.0)};
    folder.write("pkauc.txt", lines);
    const std::string before = folder.read("pkauc.txt");
    EXPECT_FALSE(pmsd::runCumulativeAuc(folder.path()));
    EXPECT_EQ(folder.read("pkauc.txt"), before);
}

}  // namespace
