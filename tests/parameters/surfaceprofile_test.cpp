// The table of the skin surface concentration profile: row counts, lengthening and regridding.
#include "surfaceprofile.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Ratios 0, 1, 2, ... so that every row says which stored row it came from.
std::vector<double> Numbered(int rows)
{
    std::vector<double> ratios(std::size_t(rows), 0.0);
    std::iota(ratios.begin(), ratios.end(), 0.0);
    return ratios;
}

TEST(ProfileRowCount, RoundsTheApplicationOverTheIntervalHalvesToEven)
{
    struct Row {
        double longest;
        int timeUnit;
        double interval;
        int rows;  // -1: refused
    };
    const Row rows[] = {
        {24, 0, 30, 48},                                       // the default case
        {24, 0, 60, 24},    {24, 0, 10, 144}, {90, 1, 60, 2},  // 1.5 rounds to 2
        {150, 1, 60, 2},                                       // 2.5 rounds to 2
        {210, 1, 60, 4},                                       // 3.5 rounds to 4
        {90, 1, 240, 1},                                       // 0.375 gives 0: one row
        {0, 0, 30, 1},      {-5, 0, 30, 1},                    // no application
        {546, 0, 1, 32760},                                    // the longest that fits 16 bits at 1 minute
        {547, 0, 1, -1},    {24, 0, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.longest << " / " << r.interval);
        const std::optional<qint16> count = ProfileRowCount(r.longest, r.timeUnit, r.interval);
        EXPECT_EQ(count ? int(*count) : -1, r.rows);
    }
}

// 48 rows of 30 minutes and an application grown from 24 to 36 h: 72 rows, the new ones
// taking the last row's ratio, and the element past the table 0.
TEST(LengthenProfile, AddsRowsWithTheLastRatioAndNeverShortens)
{
    SkinParamsRecord skin;
    skin.SurfaceConcStep = 30;
    skin.SurfaceConcCount = 48;
    skin.SurfaceConcRatio = Numbered(48);
    skin.SurfaceConcRatio.push_back(0);
    LengthenProfile(skin, 36, 0);
    ASSERT_EQ(skin.SurfaceConcCount, 72);
    ASSERT_EQ(skin.SurfaceConcRatio.size(), 73u);
    for (int k = 0; k < 72; ++k)
        EXPECT_EQ(skin.SurfaceConcRatio[std::size_t(k)], std::min(k, 47)) << k;
    EXPECT_EQ(skin.SurfaceConcRatio[72], 0);

    const SkinParamsRecord lengthened = skin;
    LengthenProfile(skin, 12, 0);
    EXPECT_EQ(skin, lengthened);

    // A table without rows lengthens with the ratio 1.
    SkinParamsRecord empty;
    empty.SurfaceConcStep = 60;
    LengthenProfile(empty, 120, 1);
    EXPECT_EQ(empty.SurfaceConcCount, 2);
    EXPECT_EQ(empty.SurfaceConcRatio, (std::vector<double>{1, 1, 0}));
}

TEST(LengthenProfile, LeavesATableThatWouldOutgrowSixteenBits)
{
    SkinParamsRecord skin;
    skin.SurfaceConcStep = 1;
    skin.SurfaceConcCount = 2;
    skin.SurfaceConcRatio = {0.5, 0.7};
    LengthenProfile(skin, 600, 0);
    EXPECT_EQ(skin.SurfaceConcCount, 2);
    EXPECT_EQ(skin.SurfaceConcRatio, (std::vector<double>{0.5, 0.7, 0}));
}

// From 30 to 60 minutes every second ratio; from 30 to 10 minutes each ratio three times.
TEST(RegridProfile, TakesTheRatioInForceWhenEachRowStarts)
{
    const std::vector<double> stored = Numbered(48);
    const std::vector<double> hourly = RegridProfile(stored, 30, 60, 24);
    ASSERT_EQ(hourly.size(), 24u);
    for (int k = 0; k < 24; ++k)
        EXPECT_EQ(hourly[std::size_t(k)], 2 * k);
    const std::vector<double> tenMinutes = RegridProfile(stored, 30, 10, 144);
    ASSERT_EQ(tenMinutes.size(), 144u);
    for (int k = 0; k < 144; ++k)
        EXPECT_EQ(tenMinutes[std::size_t(k)], k / 3);
    EXPECT_EQ(RegridProfile(stored, 30, 30, 48), stored);
}

// Rows past the end of the source take its last real ratio, never the element that belongs to
// no row, nor 1 in place of a ratio the user set.
TEST(RegridProfile, ExtendsWithTheLastRealRatio)
{
    EXPECT_EQ(RegridProfile({0.5, 0.8}, 60, 30, 5), (std::vector<double>{0.5, 0.5, 0.8, 0.8, 0.8}));
    EXPECT_EQ(RegridProfile({0.5, 0.8}, 60, 60, 4), (std::vector<double>{0.5, 0.8, 0.8, 0.8}));
    EXPECT_EQ(RegridProfile({0.5, 0.8, 0.9}, 30, 60, 3), (std::vector<double>{0.5, 0.9, 0.9}));
    EXPECT_EQ(RegridProfile({}, 30, 60, 2), (std::vector<double>{1, 1}));
    // A source without a usable interval is taken row by row.
    EXPECT_EQ(RegridProfile({0.5, 0.8}, 0, 30, 3), (std::vector<double>{0.5, 0.8, 0.8}));
}

TEST(ProfileVaries, IsOneWhenSomeRatioIsNotOne)
{
    EXPECT_EQ(ProfileVaries({1, 1, 1}), 0);
    EXPECT_EQ(ProfileVaries({1, 0.5, 1}), 1);
    EXPECT_EQ(ProfileVaries({1, 0}), 1);
    EXPECT_EQ(ProfileVaries({}), 0);
}

TEST(ProfileRowCaption, NamesTheTimeRangeOfTheRow)
{
    EXPECT_EQ(ProfileRowCaption(1, 30, '.'), "0 - 30");
    EXPECT_EQ(ProfileRowCaption(48, 30, '.'), "1410 - 1440");
    EXPECT_EQ(ProfileRowCaption(2, 240, ','), "240 - 480");
    EXPECT_EQ(ProfileInterval(2), 30);
    EXPECT_EQ(ProfileInterval(9), 240);
}

}  // namespace
