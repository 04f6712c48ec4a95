// The scale numbers of a logarithmic axis: every power of ten it spans, the ticks' numbers
// where they leave room, none written over another.
#include "logscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kTolerance = 1e-9;

// Ticks at equal steps of value from `low` to `high`, as the graphs place them.
std::vector<double> EqualSteps(double low, double high, int divisions)
{
    std::vector<double> values;
    for (int i = 0; i <= divisions; ++i)
        values.push_back(low + (high - low) * i / divisions);
    return values;
}

// The numbers' values as text, "d" marking the powers of ten: "1e-1d 0.5" and so on.
std::string Listed(const std::vector<LogScaleNumber>& numbers)
{
    std::string listed;
    for (const LogScaleNumber& n : numbers) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g%s ", n.Value, n.Decade ? "d" : "");
        listed += text;
    }
    return listed;
}

TEST(LogScaleNumbers, EveryDecadeAndTheTicksThatLeaveRoomNoneOverAnother)
{
    struct Row {
        const char* what;
        double low, high;  // axis limits, display units
        double height;     // pixels
        double textHeight;
        std::string numbers;  // from the top down
    };
    const Row rows[] = {
        // Pharmacokinetic data from 0.5 down to 0.0004: the ticks 0.1003 to 0.5 crowd into
        // the top decade, where 0.4001 would run into 0.5 and 0.1003 into 0.1.
        {"four decades, 300 pixels", 0.0004, 0.5, 300, 15, "0.5 0.3002 0.2002 0.1d 0.01d 0.001d 0.0004 "},
        // Too low for two numbers a decade apart: the decades win, the ends are left out.
        {"four decades, 40 pixels", 0.0004, 0.5, 40, 15, "0.1d 0.001d "},
        // Limits that are powers of ten are written once; 0.8002 would run into the 1.
        {"limits on decades", 0.001, 1, 300, 15, "1d 0.6004 0.4006 0.2008 0.1d 0.01d 0.001d "},
        // Within one decade: the ticks alone.
        {"no decade inside", 2, 8, 300, 15, "8 6.8 5.6 4.4 3.2 2 "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<double> ticks = EqualSteps(r.low, r.high, 5);
        const double logMin = std::log10(r.low);
        const double logMax = std::log10(r.high);
        const double bottom = 320;
        const std::vector<LogScaleNumber> numbers =
            LogScaleNumbers(ticks, logMin, logMax, bottom, r.height, r.textHeight);
        EXPECT_EQ(Listed(numbers), r.numbers);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            SCOPED_TRACE(i);
            // Each at the logarithm of its value, top to bottom, none within a text height
            // of the next.
            const double y = bottom - r.height * (std::log10(numbers[i].Value) - logMin) / (logMax - logMin);
            EXPECT_NEAR(numbers[i].Y, y, kTolerance);
            if (i + 1 < numbers.size()) {
                EXPECT_GE(numbers[i + 1].Y - numbers[i].Y, r.textHeight);
            }
        }
    }
}

TEST(LogScaleNumbers, AnAxisWithoutARangeHasNone)
{
    const std::vector<double> ticks = EqualSteps(1, 1, 5);
    EXPECT_TRUE(LogScaleNumbers(ticks, 0, 0, 300, 280, 15).empty());
    EXPECT_TRUE(LogScaleNumbers(ticks, 1, -1, 300, 280, 15).empty());
    EXPECT_TRUE(LogScaleNumbers(ticks, 0, std::nan(""), 300, 280, 15).empty());
}

}  // namespace
