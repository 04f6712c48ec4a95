// Unit factors against units worked by hand.
#include "units.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    UnitKind kind;
    int index;
    double factor;  // value in the base unit of one unit `index`
};

constexpr Row kRows[] = {
    {UnitKind::Length, 0, 1.0},           // cm
    {UnitKind::Length, 1, 0.1},           // 1 mm = 0.1 cm
    {UnitKind::Length, 2, 1e-4},          // 1 mcm = 0.0001 cm
    {UnitKind::Concentration, 0, 1e6},    // 1 g/mL = 1E+06 mcg/mL
    {UnitKind::Concentration, 1, 1e3},    // 1 mg/mL
    {UnitKind::Concentration, 2, 1.0},    // mcg/mL
    {UnitKind::Volume, 0, 1000.0},        // 1 L = 1000 mL
    {UnitKind::Volume, 1, 1.0},           // mL
    {UnitKind::RateConstant, 0, 1.0 / 3600},  // 1/h in 1/s
    {UnitKind::RateConstant, 1, 1.0 / 60},    // 1/min in 1/s
    {UnitKind::RateConstant, 2, 1.0},         // 1/s
    {UnitKind::Mass, 0, 1000.0},          // 1 mg = 1000 mcg
    {UnitKind::Mass, 3, 1e-6},            // 1 pg = 1E-06 mcg
    {UnitKind::Time, 0, 1.0},             // h
    {UnitKind::Time, 1, 1.0 / 60},        // 1 min in h
    {UnitKind::None, 2, 1.0},             // a fixed unit is never scaled
};

TEST(UnitFactor, MatchesHandWorkedUnits)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(&r - kRows);
        EXPECT_NEAR(UnitFactor(r.kind, r.index), r.factor, r.factor * 1e-14);
    }
}

}  // namespace
