// Unit factors against units worked by hand.
#include "units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

struct Row {
    UnitKind kind;
    int index;
    double factor;  // value in the base unit of one unit `index`
};

constexpr Row kRows[] = {
    {UnitKind::Length, 0, 1.0},               // cm
    {UnitKind::Length, 1, 0.1},               // 1 mm = 0.1 cm
    {UnitKind::Length, 2, 1e-4},              // 1 mcm = 0.0001 cm
    {UnitKind::Concentration, 0, 1e6},        // 1 g/mL = 1E+06 mcg/mL
    {UnitKind::Concentration, 1, 1e3},        // 1 mg/mL
    {UnitKind::Concentration, 2, 1.0},        // mcg/mL
    {UnitKind::Volume, 0, 1000.0},            // 1 L = 1000 mL
    {UnitKind::Volume, 1, 1.0},               // mL
    {UnitKind::RateConstant, 0, 1.0 / 3600},  // 1/h in 1/s
    {UnitKind::RateConstant, 1, 1.0 / 60},    // 1/min in 1/s
    {UnitKind::RateConstant, 2, 1.0},         // 1/s
    {UnitKind::Mass, 0, 1000.0},              // 1 mg = 1000 mcg
    {UnitKind::Mass, 1, 1.0},                 // mcg
    {UnitKind::Mass, 3, 1e-6},                // 1 pg = 1E-06 mcg
    {UnitKind::Time, 0, 1.0},                 // h
    {UnitKind::Time, 1, 1.0 / 60},            // 1 min in h
    {UnitKind::None, 2, 1.0},                 // a fixed unit is never scaled
};

TEST(UnitFactor, MatchesHandWorkedUnits)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(&r - kRows);
        EXPECT_NEAR(UnitFactor(r.kind, r.index), r.factor, r.factor * 1e-14);
    }
}

// The base unit of each kind is the row of factor 1 worked above.
TEST(BaseUnitIndex, IsTheUnitOfFactorOne)
{
    int bases = 0;
    for (const Row& r : kRows) {
        if (r.factor != 1.0 || r.kind == UnitKind::None)
            continue;
        SCOPED_TRACE(&r - kRows);
        EXPECT_EQ(BaseUnitIndex(r.kind), r.index);
        ++bases;
    }
    EXPECT_EQ(bases, 6);
}

}  // namespace

namespace {

struct Conversion {
    UnitKind kind;
    int from;
    int to;
    double value;
    double expected;  // worked by hand
};

constexpr Conversion kConversions[] = {
    {UnitKind::Length, 2, 0, 2.5, 0.00025},         // 2.5 mcm = 0.00025 cm
    {UnitKind::Length, 0, 2, 0.002, 20},            // 0.002 cm = 20 mcm
    {UnitKind::Length, 0, 1, 1, 10},                // 1 cm = 10 mm
    {UnitKind::Length, 1, 2, 1, 1000},              // 1 mm = 1000 mcm
    {UnitKind::Length, 1, 0, 1, 0.1},               // 1 mm = 0.1 cm
    {UnitKind::Concentration, 0, 2, 1, 1e6},        // 1 g/mL = 1E+06 mcg/mL
    {UnitKind::Concentration, 1, 0, 5, 5e-3},       // 5 mg/mL = 5E-03 g/mL
    {UnitKind::Concentration, 2, 1, 10000, 10},     // 10000 mcg/mL = 10 mg/mL
    {UnitKind::Volume, 0, 1, 2.5, 2500},            // 2.5 L = 2500 mL
    {UnitKind::Volume, 1, 0, 3000, 3},              // 3000 mL = 3 L
    {UnitKind::RateConstant, 1, 0, 1, 60},          // 1 /min = 60 /h
    {UnitKind::RateConstant, 2, 1, 2e-5, 1.2e-3},   // 2E-5 /s = 1.2E-03 /min
    {UnitKind::RateConstant, 0, 2, 1, 1.0 / 3600},  // 1 /h = 2.77778E-04 /s
    {UnitKind::Time, 0, 1, 1.5, 90},                // 1.5 h = 90 min
    {UnitKind::Time, 1, 0, 90, 1.5},                // 90 min = 1.5 h
    {UnitKind::Mass, 3, 1, 2500, 0.0025},           // 2500 pg = 0.0025 mcg
    {UnitKind::Mass, 0, 2, 1, 1e6},                 // 1 mg = 1E+06 ng
    {UnitKind::Concentration, 2, 2, 10000, 10000},  // the same unit keeps the value
    {UnitKind::None, 0, 2, 7.5, 7.5},               // a fixed unit is never scaled
};

TEST(ConvertUnit, MatchesHandWorkedConversions)
{
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(&c - kConversions);
        EXPECT_DOUBLE_EQ(ConvertUnit(c.kind, c.from, c.to, c.value), c.expected);
    }
}

// The conversions are exact where the decimal value is: the unit factor divides by a whole
// power of ten instead of multiplying by an inexact 10^-k.
TEST(ConvertUnit, DecimalValuesComeOutExactly)
{
    EXPECT_EQ(ConvertUnit(UnitKind::Length, 2, 0, 2.5), 0.00025);
    EXPECT_EQ(ConvertUnit(UnitKind::Mass, 3, 1, 2500), 0.0025);
    EXPECT_EQ(ConvertUnit(UnitKind::Concentration, 1, 0, 5), 0.005);
    EXPECT_EQ(ConvertUnit(UnitKind::RateConstant, 1, 0, 1), 60);
}

// There and back between every pair of units of every kind gives the value again to 15
// significant digits.
TEST(ConvertUnit, EveryPairRoundTripsToFifteenDigits)
{
    const std::pair<UnitKind, int> kinds[] = {{UnitKind::Length, 3}, {UnitKind::Concentration, 3},
                                              {UnitKind::Volume, 2}, {UnitKind::RateConstant, 3},
                                              {UnitKind::Mass, 4},   {UnitKind::Time, 2}};
    const double values[] = {2.5, 0.1, 1.0 / 3, 123456.789, 1e-7, 9.87654321e12, -4.2};
    for (const auto& [kind, units] : kinds) {
        for (int i = 0; i < units; ++i) {
            for (int j = 0; j < units; ++j) {
                for (const double v : values) {
                    SCOPED_TRACE(testing::Message() << int(kind) << ": " << i << " -> " << j << ", " << v);
                    const double back = ConvertUnit(kind, j, i, ConvertUnit(kind, i, j, v));
                    EXPECT_LE(std::abs(back - v), 5e-15 * std::abs(v));
                }
            }
        }
    }
}

// A value beyond the range of a double in the new unit is not finite, never a wrong number.
TEST(ConvertUnit, AResultBeyondADoubleIsNotFinite)
{
    EXPECT_TRUE(std::isinf(ConvertUnit(UnitKind::Length, 0, 2, 1e306)));
    EXPECT_EQ(ConvertUnit(UnitKind::Length, 2, 0, 1e-320), 0.0);
    EXPECT_TRUE(std::isfinite(UnitFactor(UnitKind::Length, 30000)));
}

// One quantity in two units: 0.04940279748095 mm brought into cm is 0.004940279748095 cm but
// for its last bit, which a relative bound of 1e-12 leaves out; 2e-12 of it, the other sign or
// a tiny number against 0 are other quantities. Either order gives the same answer.
TEST(SameQuantity, WithinTheRelativeBoundOfTheLarger)
{
    const double tie = 0.004940279748095;
    const double converted = 0.04940279748095 * UnitFactor(UnitKind::Length, 1);
    ASSERT_NE(converted, tie);
    const struct {
        const char* what;
        double a, b;
        bool same;
    } rows[] = {
        {"mm in cm", tie, converted, true},
        {"0.9e-12 apart", 1.0, 1.0 + 0.9e-12, true},
        {"2e-12 apart", 1.0, 1.0 + 2e-12, false},
        {"-0 and 0", -0.0, 0.0, true},
        {"1e-300 and 0", 1e-300, 0.0, false},
        {"the other sign", -2.5, 2.5, false},
        {"negative, 1e-13 apart", -3e5, -3e5 * (1 + 1e-13), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(SameQuantity(r.a, r.b, 1e-12), r.same);
        EXPECT_EQ(SameQuantity(r.b, r.a, 1e-12), r.same);
    }
}

}  // namespace
