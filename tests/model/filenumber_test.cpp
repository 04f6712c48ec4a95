/*
 * Tests the number text of files. FormatFileDouble must write the shortest text, never with a
 * comma, and ParseFileDouble must read it back to the same bits. ParseFileDouble takes only a
 * whole item, allowing surrounding blanks and a carriage return. ReadLeadingFileDouble takes the
 * longest leading number and gives 0 when there is none. Both give no value on overflow.
 */
#include "filenumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(FormatFileDouble, ReadsBackBitForBit)
{
    // Includes the largest, smallest normal and smallest subnormal doubles, both zeros and values
    // with no exact binary form.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             1e-10,
                             6.02214076e23,
                             -1.602176634e-19,
                             DBL_MAX,
                             DBL_MIN,
                             5e-324,
                             9007199254740993.0,
                             123456789.123456789,
                             -0.0,
                             0.0,
                             1e22,
                             1e23};
    for (double v : values) {
        SCOPED_TRACE(v);
        const std::string text = FormatFileDouble(v);
        EXPECT_EQ(text.find(','), std::string::npos);
        const std::optional<double> back = ParseFileDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Bit patterns are compared so that -0.0 read back as 0.0 fails, which == would let pass.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v)) << text;
    }
}

TEST(FormatFileDouble, WritesTheShortestText)
{
    EXPECT_EQ(FormatFileDouble(0.1), "0.1");
    EXPECT_EQ(FormatFileDouble(2.5), "2.5");
    EXPECT_EQ(FormatFileDouble(48.0), "48");
    EXPECT_EQ(FormatFileDouble(-1.5e-7), "-1.5e-07");
}

struct ParseRow {
    const char* text;
    std::optional<double> value;
};

// Underflow reads as 0 but overflow gives no value, and inf, nan and hex text are refused, so a
// file cannot carry them.
const ParseRow kParseRows[] = {
    {"1.23457e-005", 1.23457e-5},  // three-digit exponent, as the engine appends
    {"1.23457e-05", 1.23457e-5},
    {"1.23457E+002", 123.457},
    {"+3", 3.0},
    {"-0.5", -0.5},
    {" 7 ", 7.0},
    {"1.5\r", 1.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e-999", 0.0},
    {"1e999", std::nullopt},
    {"1,5", std::nullopt},
    {"", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"12abc", std::nullopt},
    {"1e", std::nullopt},
    {"0x10", std::nullopt},
    {"1 2", std::nullopt},
};

TEST(ParseFileDouble, WholeItemWithPointAndAnyExponent)
{
    for (const ParseRow& r : kParseRows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseFileDouble(r.text), r.value);
    }
}

// Unlike the whole-item parse, empty or non-numeric text gives 0 rather than no value, while
// overflow still gives none.
const ParseRow kLeadingRows[] = {
    {"3.9", 3.9},
    {"2abc", 2.0},
    {"", 0.0},
    {"abc", 0.0},
    {"  4", 4.0},
    {"1e2x", 100.0},
    {"1 2", 1.0},  // a blank ends the number
    {"-2.5", -2.5},
    {"1,5", 1.0},  // files use "." only
    {"1e999", std::nullopt},
};

TEST(ReadLeadingFileDouble, LongestLeadingNumber)
{
    for (const ParseRow& r : kLeadingRows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ReadLeadingFileDouble(r.text), r.value);
    }
}

}  // namespace
