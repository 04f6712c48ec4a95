// Kds = Cd / Cs and Cs = Cd / Kds of the page aid buttons.
#include "partition.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kGramPerMl = 0;
constexpr int kMgPerMl = 1;
constexpr int kMcgPerMl = 2;

TEST(PartitionOrCs, PartitionFromConcentrationsInAnyUnits)
{
    struct Row {
        double cd;
        int cdUnit;
        double cs;
        int csUnit;
        std::optional<double> kds;
    };
    const Row rows[] = {
        {1, kMgPerMl, 100, kMcgPerMl, 10.0},  // 1000 mcg/mL over 100 mcg/mL
        {5, kMgPerMl, 2, kMgPerMl, 2.5},
        {0.002, kGramPerMl, 4, kMgPerMl, 0.5},  // 2000 over 4000 mcg/mL
        {-5, kMgPerMl, 2, kMgPerMl, -2.5},      // only a divisor of 0 stops the computation
        {5, kMgPerMl, 0, kMcgPerMl, std::nullopt},
        {1e300, kGramPerMl, 1e-300, kMcgPerMl, std::nullopt},  // beyond the double range
    };
    for (const Row& r : rows) {
        // Pointer difference gives the row index, so a failure names its row.
        SCOPED_TRACE(&r - rows);
        const std::optional<double> kds = PartitionFromConcentrations(r.cd, r.cdUnit, r.cs, r.csUnit);
        // ASSERT stops the row before a missing result is dereferenced.
        ASSERT_EQ(kds.has_value(), r.kds.has_value());
        if (kds) {
            EXPECT_DOUBLE_EQ(*kds, *r.kds);
        }
    }
}

TEST(PartitionOrCs, SurfaceConcentrationInTheUnitOfCd)
{
    EXPECT_DOUBLE_EQ(*SurfaceConcFromPartition(2, 4), 0.5);
    // Signs pass through: 3 / -1.5 = -2.
    EXPECT_DOUBLE_EQ(*SurfaceConcFromPartition(3, -1.5), -2);
    EXPECT_FALSE(SurfaceConcFromPartition(2, 0).has_value());
    EXPECT_FALSE(SurfaceConcFromPartition(1e300, 1e-300).has_value());
    EXPECT_EQ(PageConcToMcgPerMl(kGramPerMl), 1e6);
    EXPECT_EQ(PageConcToMcgPerMl(kMgPerMl), 1e3);
    EXPECT_EQ(PageConcToMcgPerMl(kMcgPerMl), 1);
}

}  // namespace
