// The preview graphs drawn on a recording canvas: frame and scales from the font measures,
// linear and logarithmic mapping, data points, the lines added afterwards and the drivers.
#include "preview.h"

#include "colorcode.h"
#include "graphs_fixture.h"
#include "graphvalues.h"
#include "recordingcanvas.h"

#include "../support/FitTruths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using graphtest::Metrics;

constexpr double kTolerance = 1e-3;  // positions are kept in single precision

// Splits the recorded texts by orientation. In these graphs the Y caption is the only vertical
// text, so TextsIn(canvas, true).at(0) picks it out.
std::vector<DrawnText> TextsIn(const RecordingCanvas& canvas, bool vertical)
{
    std::vector<DrawnText> texts;
    for (const DrawnText& t : canvas.Texts())
        if (t.Font.Vertical == vertical)
            texts.push_back(t);
    return texts;
}

// Fixture for the preview tests. It holds a default model state, a 480 by 320 recording canvas
// that keeps each line, circle and text instead of painting it, and font measures of the state
// from which the expected frame positions are computed.
class PreviewTest : public ::testing::Test {
protected:
    ModelState s = graphtest::DefaultState();
    RecordingCanvas canvas{QSizeF(480, 320)};
    graphtest::FontMeasures m = graphtest::MeasuresOf(s);

    // Draws one preview through DrawPreviewGraph. If no plot comes back, the test is marked failed
    // and an empty record is returned, so that the test can still go on.
    PreviewPlotRecord Draw(int code, const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& e, double xmax, double ymax, bool logY = false, double ymin = 0)
    {
        // The count passed with the series is the index of the last point, x.size() - 1, so x
        // alone decides how many points are drawn.
        const auto plot = DrawPreviewGraph(canvas, s, code, {x, y, e, int(x.size()) - 1}, xmax, ymax, logY, ymin);
        EXPECT_TRUE(plot.has_value());
        return plot.value_or(PreviewPlotRecord{});
    }
};

TEST_F(PreviewTest, TheFrameIsBuiltFromTheFontMeasures)
{
    // Code 0 with data from (0, 0) to (48, 100) and the same maxima.
    const PreviewPlotRecord p = Draw(0, {0, 48}, {0, 100}, {}, 48, 100);
    // wX is the width of the last X value written in the scientific pattern. The right margin
    // keeps half of it, for a number centred on the last tick, plus m.w0.
    const double wX = Metrics(ItemFont(s.PreviewNumberFont)).horizontalAdvance("4.80E+01");
    EXPECT_NEAR(p.Left, 2 * m.w0 + 2 * m.hR + m.wE, kTolerance);
    EXPECT_NEAR(p.Right, 480 - m.w0 - wX / 2, kTolerance);
    EXPECT_NEAR(p.Bottom, 320 - 2 * m.w0 - 2 * m.hL - m.hN, kTolerance);
    EXPECT_NEAR(p.Top, 1.5 * m.hR, kTolerance);
    EXPECT_NEAR(p.Width, p.Right - p.Left, kTolerance);
    EXPECT_NEAR(p.Height, p.Bottom - p.Top, kTolerance);
    // XScale and YScale are pixels per axis unit: the frame's size divided by the maxima, 48 and
    // 100 here.
    EXPECT_NEAR(p.XScale, p.Width / 48, kTolerance);
    EXPECT_NEAR(p.YScale, p.Height / 100, kTolerance);
    // A single drawing clears the canvas exactly once.
    EXPECT_EQ(canvas.Clears(), 1);
}

TEST_F(PreviewTest, SixTicksAtEqualStepsWithCentredAndRightAlignedNumbers)
{
    const PreviewPlotRecord p = Draw(0, {0, 48}, {0, 100}, {}, 48, 100);
    const std::vector<DrawnLine> black = canvas.LinesIn(kPreviewBlack);
    ASSERT_EQ(black.size(), 14u);  // X axis, 6 ticks, Y axis, 6 ticks
    // The X numbers use fixed point with two decimals in steps of 48 / 5 = 9.6, while the Y
    // numbers are scientific in steps of 100 / 5 = 20.
    const char* xNumbers[] = {"0.00", "9.60", "19.20", "28.80", "38.40", "48.00"};
    const char* yNumbers[] = {"0.00E+00", "2.00E+01", "4.00E+01", "6.00E+01", "8.00E+01", "1.00E+02"};
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const double x = p.Left + p.Width * i / 5;
        // Index 0 is the X axis, so X tick i is at 1 + i. The Y axis is at index 7 and its ticks
        // start at 8.
        const DrawnLine& xTick = black[std::size_t(1 + i)];
        EXPECT_NEAR(xTick.From.x(), x, kTolerance);
        EXPECT_NEAR(xTick.From.y(), p.Bottom, kTolerance);
        // Ticks are 3 pixels long and point up into the frame from its bottom edge.
        EXPECT_NEAR(xTick.To.y(), p.Bottom - 3, kTolerance);
        const DrawnText* xNumber = canvas.FindText(xNumbers[i]);
        ASSERT_NE(xNumber, nullptr);
        EXPECT_NEAR(xNumber->TopLeft.x() + xNumber->Width / 2, x, kTolerance);
        EXPECT_NEAR(xNumber->TopLeft.y(), p.Bottom + m.w0, kTolerance);

        const double y = p.Bottom - p.Height * i / 5;
        const DrawnLine& yTick = black[std::size_t(8 + i)];
        EXPECT_NEAR(yTick.From.y(), y, kTolerance);
        EXPECT_NEAR(yTick.To.x(), p.Left + 3, kTolerance);
        const DrawnText* yNumber = canvas.FindText(yNumbers[i]);
        ASSERT_NE(yNumber, nullptr);
        // Y numbers are right-aligned, with their right edge m.w0 to the left of the frame.
        EXPECT_NEAR(yNumber->TopLeft.x() + yNumber->Width, p.Left - m.w0, kTolerance);
        // The number is centred vertically on its tick: its top plus half of m.hN.
        EXPECT_NEAR(yNumber->TopLeft.y() + m.hN / 2, y, kTolerance);
    }
}

TEST_F(PreviewTest, CaptionsAreCentredBelowAndBesideThePlot)
{
    const PreviewPlotRecord p = Draw(0, {0, 48}, {0, 100}, {}, 48, 100);
    const DrawnText* x = canvas.FindText("Time [h]");
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->Font.Vertical);
    // The X caption is bold, weight 700.
    EXPECT_EQ(x->Font.Font.weight(), 700);
    EXPECT_NEAR(x->TopLeft.x() + x->Width / 2, (p.Left + p.Right) / 2, kTolerance);
    // The X caption stands below the numbers: the bottom of the frame plus m.w0, m.hN and m.hL.
    EXPECT_NEAR(x->TopLeft.y(), p.Bottom + m.w0 + m.hN + m.hL, kTolerance);
    EXPECT_LE(x->TopLeft.y() + x->Height, 320 + kTolerance);  // inside the picture

    const std::vector<DrawnText> vertical = TextsIn(canvas, true);
    ASSERT_EQ(vertical.size(), 1u);
    const DrawnText& y = vertical[0];
    EXPECT_EQ(y.Text, "Cumulative Amount [mcg/cm2]");
    // The Y caption stands at x = m.w0 from the picture's left edge.
    EXPECT_NEAR(y.TopLeft.x(), m.w0, kTolerance);
    // It reads upwards from below the centre of the axis, centred on it.
    EXPECT_NEAR(y.TopLeft.y() - y.Width / 2, (p.Top + p.Bottom) / 2, kTolerance);
    // For turned text Width runs along the text and Height across it, so this checks that the
    // caption ends left of the frame.
    EXPECT_LT(y.TopLeft.x() + y.Height, p.Left);
}

TEST_F(PreviewTest, ACurveJoinsThePointsInRed)
{
    // Code 1 with five points on a straight line up to the maxima (4, 8) gives four red segments.
    const PreviewPlotRecord p = Draw(1, {0, 1, 2, 3, 4}, {0, 2, 4, 6, 8}, {}, 4, 8);
    const std::vector<DrawnLine> red = canvas.LinesIn(kPreviewRed);
    ASSERT_EQ(red.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(red[std::size_t(i)].From.x(), p.Left + p.Width * i / 4, kTolerance);
        EXPECT_NEAR(red[std::size_t(i)].From.y(), p.Bottom - p.Height * i / 4, kTolerance);
    }
    // The last point equals ymax, so the curve ends on the top of the frame.
    EXPECT_NEAR(red.back().To.y(), p.Top, kTolerance);
    // Code 1 draws a curve and no data circles.
    EXPECT_TRUE(canvas.Circles().empty());
}

TEST_F(PreviewTest, ZeroMaximaDrawAUnitAxisWithoutChangingTheCase)
{
    // All maxima are zero and the case holds a single point at time 0.
    s.ResultMaxima = {};
    s.LastTimeIndex = 0;
    s.TimePoints = {0};
    s.AmountA = s.AmountB = s.AmountC = {0};
    const PreviewPlotRecord p = DrawAmountPreview(canvas, s);
    // An axis whose maximum is 0 runs to 1, so the last X number is "1.00" and the last Y number
    // is "1.00E+00".
    EXPECT_NE(canvas.FindText("1.00"), nullptr);
    EXPECT_NE(canvas.FindText("1.00E+00"), nullptr);
    // With an X axis running to 1, one axis unit spans the whole frame width.
    EXPECT_NEAR(p.XScale, p.Width, kTolerance);
    EXPECT_EQ(s.ResultMaxima.Time, 0);  // the case's maxima stay as they were
    EXPECT_EQ(s.ResultMaxima.Amount, 0);
    EXPECT_TRUE(canvas.LinesIn(kPreviewRed).empty());  // one point: no segment
}

TEST_F(PreviewTest, LogarithmicAxisPlacesValuesByTheirLogarithm)
{
    s.BloodConcUnit = 1;  // mcg/mL: display factor 1
    // A logarithmic axis from the floor 0.001 up to ymax 1 spans three decades.
    const PreviewPlotRecord p = Draw(20, {1, 2, 3}, {0.001, 0.01, 0.1}, {0, 0, 0}, 3, 1, true, 0.001);
    // LogTop is log10(1) = 0 and LogBottom is log10(0.001) = -3.
    EXPECT_NEAR(p.LogTop, 0, 1e-12);
    EXPECT_NEAR(p.LogBottom, -3, 1e-12);
    // On a logarithmic axis YScale holds the value step between the six scale numbers: (1 - 0.001)
    // / 5 = 0.1998.
    EXPECT_NEAR(p.YScale, (1 - 0.001) / 5, 1e-7);
    ASSERT_EQ(canvas.Circles().size(), 3u);
    // 0.001, 0.01 and 0.1 sit at 0, 1 and 2 decades above the floor, which is 0, 1/3 and 2/3 of
    // the height.
    EXPECT_NEAR(canvas.Circles()[0].Centre.y(), p.Bottom, kTolerance);
    EXPECT_NEAR(canvas.Circles()[1].Centre.y(), p.Bottom - p.Height / 3, kTolerance);
    EXPECT_NEAR(canvas.Circles()[2].Centre.y(), p.Bottom - 2 * p.Height / 3, kTolerance);
    // Scale values stand at equal steps of value: 0.001, 0.2008, ... 1.0.
    const DrawnText* second = canvas.FindText("2.01E-01");
    ASSERT_NE(second, nullptr);
    // 0.2008 is written as 2.01E-01 and stands at (log10(0.2008) + 3) / 3, about 0.77 of the
    // height.
    EXPECT_NEAR(second->TopLeft.y() + m.hN / 2, p.Bottom - p.Height * (std::log10(0.2008) + 3) / 3, kTolerance);
    EXPECT_NE(canvas.FindText("1.00E+00"), nullptr);

    // In ng/mL the points stay where they are and the numbers are a thousand times larger.
    s.BloodConcUnit = 2;
    // The canvas is cleared so that the second drawing's circles and texts are recorded on their
    // own.
    canvas.Clear();
    const PreviewPlotRecord ng = Draw(20, {1, 2, 3}, {0.001, 0.01, 0.1}, {0, 0, 0}, 3, 1, true, 0.001);
    EXPECT_NEAR(canvas.Circles()[1].Centre.y(), ng.Bottom - ng.Height / 3, kTolerance);
    // In ng/mL, 1 mcg/mL at the top is written as 1.00E+03.
    EXPECT_NE(canvas.FindText("1.00E+03"), nullptr);
}

TEST_F(PreviewTest, ALogarithmicFloorOfZeroPutsTheLowestValueAtTheBottom)
{
    // A floor of 0 has no logarithm, so the bottom of the axis becomes 1E-08 and LogBottom is -8.
    const PreviewPlotRecord p = Draw(20, {1}, {0.5}, {0}, 1, 1, true, 0);
    EXPECT_EQ(p.LogBottom, -8);
    // The bottom is the floor, 1E-08, and is written as such.
    const DrawnText* floor = canvas.FindText("1.00E-08");
    ASSERT_NE(floor, nullptr);
    EXPECT_NEAR(floor->TopLeft.y() + m.hN / 2, p.Bottom, kTolerance);
    // No number claims that the axis reaches zero.
    EXPECT_EQ(canvas.FindText("0.00E+00"), nullptr);
}

// The pharmacokinetic data of a data page from 0.5 down to 0.0004 mcg/mL with "Log Plot": the
// six scale values at equal steps crowd into the top decade. No number is written over
// another, and each power of ten the axis spans has its tick and number.
TEST_F(PreviewTest, ALogarithmicAxisWritesEveryDecadeAndNoNumberOverAnother)
{
    s.BloodConcUnit = 1;
    const PreviewPlotRecord p =
        Draw(20, {1, 2, 4, 8, 12}, {0.5, 0.2, 0.05, 0.003, 0.0004}, {0, 0, 0, 0, 0}, 12, 0.5, true, 0.0004);
    // Every number box whose right edge is at p.Left - m.w0 is collected, and OverlappingPairs
    // returns an empty string when no two of them overlap.
    EXPECT_EQ(graphtest::OverlappingPairs(graphtest::NumberBoxesEndingAt(canvas, p.Left - m.w0, kTolerance)), "");
    const std::vector<DrawnLine> black = canvas.LinesIn(kPreviewBlack);
    // Each decade value listed by graphtest has its number centred at its logarithmic height and a
    // 3-pixel tick on the Y axis at that same height.
    for (const auto& [value, text] : graphtest::kFourDecadeNumbers) {
        SCOPED_TRACE(text);
        const DrawnText* number = canvas.FindText(text);
        ASSERT_NE(number, nullptr);
        const double y = p.Bottom - p.Height * graphtest::FourDecadeHeight(value);
        EXPECT_NEAR(number->TopLeft.y() + m.hN / 2, y, kTolerance);
        EXPECT_TRUE(std::any_of(black.begin(), black.end(), [&](const DrawnLine& l) {
            return std::abs(l.From.x() - p.Left) < kTolerance && std::abs(l.To.x() - p.Left - 3) < kTolerance
                   && std::abs(l.From.y() - y) < kTolerance;
        }));
    }
    // 4.00E-01 stands too close under 5.00E-01 to be written.
    EXPECT_EQ(canvas.FindText("4.00E-01"), nullptr);
}

TEST_F(PreviewTest, DataPointsAreCirclesWithGreyErrorBars)
{
    // Code 10 draws one point (2, 5) with error 1 on a 4 by 10 frame, so its centre is at half the
    // width and half the height.
    const PreviewPlotRecord p = Draw(10, {2}, {5}, {1}, 4, 10);
    const double x = p.Left + p.Width / 2;
    const std::vector<DrawnLine> grey = canvas.LinesIn(kButtonShadowColor);
    ASSERT_EQ(grey.size(), 3u);
    EXPECT_NEAR(grey[0].From.x(), x, kTolerance);
    // The bar runs from 5 + 1 = 6, which is 0.6 of the height, down to 5 - 1 = 4, which is 0.4.
    EXPECT_NEAR(grey[0].From.y(), p.Bottom - p.Height * 0.6, kTolerance);
    EXPECT_NEAR(grey[0].To.y(), p.Bottom - p.Height * 0.4, kTolerance);
    // The two lines after the bar are its caps, 4 pixels wide and centred on the point.
    for (int cap = 1; cap <= 2; ++cap) {
        EXPECT_NEAR(grey[std::size_t(cap)].From.x(), x - 2, kTolerance);
        EXPECT_NEAR(grey[std::size_t(cap)].To.x(), x + 2, kTolerance);
    }
    ASSERT_EQ(canvas.Circles().size(), 1u);
    const DrawnCircle& point = canvas.Circles()[0];
    EXPECT_NEAR(point.Centre.y(), p.Bottom - p.Height / 2, kTolerance);
    // The point is a circle of radius 3 with a red outline and a solid white fill.
    EXPECT_EQ(point.Radius, 3);
    EXPECT_EQ(point.Outline, kPreviewRed);
    EXPECT_EQ(point.Fill, kPreviewWhite);
    EXPECT_EQ(point.FillStyle, kFillSolid);
    EXPECT_GT(point.Order, grey.back().Order);  // the point covers its bar
}

// Times and values at the limits the data sheet takes (1e301 and 1e-301, in every display
// unit, here ng/mL, a thousand times the internal mcg/mL): the points stand where they do at
// the scale of 1, on both axes, and every scale number is a finite number.
TEST_F(PreviewTest, DataPointsOfTheLargestAndSmallestValuesStandInTheFrame)
{
    // ng/mL multiplies the internal values by 1000, so 1e301 is written as 1e304, which is still
    // finite as a double.
    s.BloodConcUnit = 2;
    for (const double a : {1e301, 1e-301}) {
        for (const bool logY : {false, true}) {
            SCOPED_TRACE(testing::Message() << "a " << a << (logY ? ", log" : ", linear"));
            canvas.Clear();
            const std::vector<double> y = {a, a / 2, a / 10};
            // The times a/4, a/2 and a on an axis to a give centres at 1/4, 1/2 and 1 of the
            // width, which is Width / 2^(2 - i).
            const PreviewPlotRecord p = Draw(20, {a / 4, a / 2, a}, y, {0, 0, 0}, a, a, logY, a / 10);
            ASSERT_EQ(canvas.Circles().size(), 3u);
            for (int i = 0; i < 3; ++i) {
                const QPointF centre = canvas.Circles()[std::size_t(i)].Centre;
                EXPECT_NEAR(centre.x(), p.Left + p.Width / std::pow(2, 2 - i), kTolerance) << i;
                // On the linear axis a value's height is y / a of the frame. With the floor at a /
                // 10 the logarithmic axis spans one decade, so the height is log10(y / a) + 1.
                const double height = logY ? (std::log10(y[std::size_t(i)] / a) + 1) * p.Height
                                           : y[std::size_t(i)] / a * p.Height;
                EXPECT_NEAR(centre.y(), p.Bottom - height, kTolerance) << i;
            }
            for (const DrawnText& text : canvas.Texts()) {
                EXPECT_FALSE(text.Text.contains(QStringLiteral("Inf"), Qt::CaseInsensitive)) << text.Text.toStdString();
                EXPECT_FALSE(text.Text.contains(QStringLiteral("NaN"), Qt::CaseInsensitive)) << text.Text.toStdString();
            }
            // The top number is a times the factor of 1000, written as 1.00E+304 or 1.00E-298.
            EXPECT_NE(canvas.FindText(a > 1 ? "1.00E+304" : "1.00E-298"), nullptr);
        }
    }
}

TEST_F(PreviewTest, ALowerErrorEndAtOrBelowZeroFallsToTheLogFloor)
{
    // The lower end of the bar is 0.01 - 0.02 < 0, which has no logarithm, so it is drawn at
    // 1E-08. That is (-8 + 3) / 3 of the height, below the frame.
    const PreviewPlotRecord p = Draw(20, {1}, {0.01}, {0.02}, 1, 1, true, 0.001);
    const DrawnLine bar = canvas.LinesIn(kButtonShadowColor).front();
    EXPECT_NEAR(bar.To.y(), p.Bottom - p.Height * (-8 + 3) / 3, kTolerance);
}

TEST_F(PreviewTest, AddedCurvesAreCutAtTheFloor)
{
    // Draws a linear frame of 3 by 2 to get a plot record, then clears the canvas so that only the
    // added curve is recorded.
    const PreviewPlotRecord p = Draw(60, {0, 3}, {0, 2}, {}, 3, 2);
    canvas.Clear();
    // The added curve has values 1, -1, -2 and 1 on a floor of 0. The first segment is cut where
    // it crosses 0, at x = 0.5. The second lies wholly below the floor and is dropped. The third
    // crosses back at x = 2 + 2/3.
    DrawPreviewCurve(canvas, p, {std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, -1, -2, 1}, {}, 3}, false, 0);
    const std::vector<DrawnLine> blue = canvas.LinesIn(kPreviewBlue);
    ASSERT_EQ(blue.size(), 2u);  // the segment wholly below the axis is left out
    EXPECT_NEAR(blue[0].From.y(), p.Bottom - p.YScale, kTolerance);
    EXPECT_NEAR(blue[0].To.x(), p.Left + p.XScale * 0.5, kTolerance);
    EXPECT_NEAR(blue[0].To.y(), p.Bottom, kTolerance);
    EXPECT_NEAR(blue[1].From.x(), p.Left + p.XScale * (2 + 2.0 / 3), kTolerance);
    EXPECT_NEAR(blue[1].From.y(), p.Bottom, kTolerance);

    // Logarithmic: the floor is the height of ymin.
    canvas.Clear();
    // A logarithmic frame from the floor 0.01 up to 1, two decades.
    const PreviewPlotRecord logPlot = Draw(20, {1}, {1}, {0}, 1, 1, true, 0.01);
    canvas.Clear();
    // The segment from 1 down to 0.001 falls from 0 to -3 in logarithm and meets the floor, -2,
    // two thirds of the way along.
    DrawPreviewCurve(canvas, logPlot, {std::vector<double>{0, 1}, std::vector<double>{1, 0.001}, {}, 1}, true, 0.01);
    ASSERT_EQ(canvas.Lines().size(), 1u);
    EXPECT_NEAR(canvas.Lines()[0].From.y(), logPlot.Top, kTolerance);
    EXPECT_NEAR(canvas.Lines()[0].To.x(), logPlot.Left + logPlot.XScale * 2.0 / 3, kTolerance);
    EXPECT_NEAR(canvas.Lines()[0].To.y(), logPlot.Bottom, kTolerance);
}

TEST_F(PreviewTest, OverlaysAreNotCut)
{
    const PreviewPlotRecord p = Draw(0, {0, 1}, {0, 1}, {}, 1, 1);
    canvas.Clear();
    // The overlay from -1 up to 2 on a 1 by 1 frame runs a whole height below the bottom and above
    // the top, and is drawn as given.
    DrawPreviewOverlay(canvas, p, {std::vector<double>{0, 1}, std::vector<double>{-1, 2}, {}, 1}, kPreviewGreen);
    ASSERT_EQ(canvas.Lines().size(), 1u);
    EXPECT_NEAR(canvas.Lines()[0].From.y(), p.Bottom + p.Height, kTolerance);
    EXPECT_NEAR(canvas.Lines()[0].To.y(), p.Bottom - 2 * p.Height, kTolerance);
    EXPECT_EQ(canvas.Lines()[0].Color, kPreviewGreen);
}

TEST_F(PreviewTest, RegressionLinesStartOnAnAxisAndEndAtTheMaximaOrTheFrameTop)
{
    // A 10 by 10 frame to draw the regression lines on.
    const PreviewPlotRecord p = Draw(10, {0}, {0}, {0}, 10, 10);
    struct Row {
        const char* what;
        double lag, intercept, slope, xmax, ymax;
        QPointF start, end;  // in axis units
    };
    // The expected ends follow y = intercept + slope * x. The line starts at x = 0, or at the lag
    // where a negative intercept reaches 0, and it ends at xmax or where it reaches ymax. For
    // example, 1 + 2 * 4.5 = 10 and -2 + 0.5 * 10 = 3.
    const Row rows[] = {
        {"leaves through the top", -0.5, 1, 2, 10, 10, {0, 1}, {4.5, 10}},
        {"negative intercept starts at the lag time", 4, -2, 0.5, 10, 10, {4, 0}, {10, 3}},
        {"zero maxima count as 1", 0, 0.25, 0.5, 0, 0, {0, 0.25}, {1, 0.75}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        canvas.Clear();
        // Window 2 reads index 1. The 99 at index 0 would put a wrong line on the frame if it were
        // read.
        const std::vector<double> lag{99, r.lag}, intercept{99, r.intercept}, slope{99, r.slope};
        DrawRegressionLine(canvas, p, 2, lag, intercept, slope, r.xmax, r.ymax);
        ASSERT_EQ(canvas.Lines().size(), 1u);
        const DrawnLine& line = canvas.Lines()[0];
        EXPECT_EQ(line.Color, kPreviewBlue);
        EXPECT_NEAR(line.From.x(), p.Left + p.XScale * r.start.x(), kTolerance);
        EXPECT_NEAR(line.From.y(), p.Bottom - p.YScale * r.start.y(), kTolerance);
        EXPECT_NEAR(line.To.x(), p.Left + p.XScale * r.end.x(), kTolerance);
        EXPECT_NEAR(line.To.y(), p.Bottom - p.YScale * r.end.y(), kTolerance);
    }
    canvas.Clear();
    // Window 3 would read index 2, past the two values held, so the canvas records nothing.
    DrawRegressionLine(canvas, p, 3, std::vector<double>{1, 2}, std::vector<double>{1, 2}, std::vector<double>{1, 2},
                       10, 10);
    EXPECT_EQ(canvas.Count(), 0);  // no third window
}

TEST_F(PreviewTest, AmountPreviewAddsTheMetabolitesOfTheCase)
{
    s.LastTimeIndex = 2;
    s.TimePoints = {0, 1, 2};
    s.AmountA = {0, 1, 2};
    s.AmountB = {0, 2, 4};
    s.AmountC = {0, 3, 6};
    s.ResultMaxima.Time = 2;
    s.ResultMaxima.AmountA = 2;
    s.ResultMaxima.AmountB = 4;
    s.ResultMaxima.AmountC = 6;
    WorkOutGraphValues(s);  // as reading the results does: the scale tops at drug C's 6
    struct Row {
        qint16 metabolism, drugC;
        std::size_t blue, green;
    };
    // Each row gives the metabolism flag, the drug C flag and the segments expected. Metabolism
    // adds drug B in blue, and drug C in green only when metabolism is on as well.
    for (const Row r : {Row{0, 1, 0, 0}, Row{1, 0, 2, 0}, Row{1, 1, 2, 2}}) {
        SCOPED_TRACE(::testing::Message() << r.metabolism << r.drugC);
        s.ModelChoice.Metabolism = r.metabolism;
        s.MetabolismParams.HasDrugC = r.drugC;
        const PreviewPlotRecord p = DrawAmountPreview(canvas, s);
        EXPECT_EQ(canvas.LinesIn(kPreviewRed).size(), 2u);
        EXPECT_EQ(canvas.LinesIn(kPreviewBlue).size(), r.blue);
        EXPECT_EQ(canvas.LinesIn(kPreviewGreen).size(), r.green);
        // Drug A's last amount, 2, on an axis topping at 6 stands at one third of the height.
        EXPECT_NEAR(canvas.LinesIn(kPreviewRed).back().To.y(), p.Bottom - p.Height / 3, kTolerance);
        if (r.green > 0) {
            // Drug C's last amount, 6, reaches the top of the frame.
            EXPECT_NEAR(canvas.LinesIn(kPreviewGreen).back().To.y(), p.Top, kTolerance);
        }
    }
}

TEST_F(PreviewTest, ACaseWithFewerPointsThanItsCountDrawsThePointsItHolds)
{
    // LastTimeIndex asks for 41 points, but only four times and three drug A values are held.
    // Three points give two red segments, and drug B, which is empty, draws nothing even with
    // metabolism on.
    s.LastTimeIndex = 40;
    s.TimePoints = {0, 1, 2, 3};
    s.BloodConcA = {0, 1, 2};
    s.BloodConcB.clear();
    s.ModelChoice.Metabolism = 1;
    s.ResultMaxima.Time = 3;
    DrawBloodConcPreview(canvas, s);
    EXPECT_EQ(canvas.LinesIn(kPreviewRed).size(), 2u);
    EXPECT_TRUE(canvas.LinesIn(kPreviewBlue).empty());
}

TEST_F(PreviewTest, EffectPreviewFollowsTheAxisChoices)
{
    s.LastTimeIndex = 1;
    s.TimePoints = {0, 1};
    s.BloodConcA = {0, 0.5};
    s.EffectSiteConc = {0, 0.25};
    s.EffectValues = {0, 40};
    s.ResultMaxima.BloodConcA = 0.5;
    s.ResultMaxima.Effect = 40;
    struct Row {
        qint16 x, y;
        const char* xCaption;
        const char* yCaption;
        const char* lastX;
    };
    // Each row gives the X choice, the Y choice, the expected captions and a scale number that
    // must appear. Time numbers are fixed point and concentration numbers are scientific.
    const Row rows[] = {
        {0, 0, "Time [h]", "Pharmacologic Effect [%]", "0.00"},
        {1, 0, "Blood Concentration [mcg/mL]", "Pharmacologic Effect [%]", "5.00E-01"},
        {0, 1, "Time [h]", "Effect Site Concentration [mcg/mL]", "0.00"},
        {2, 1, "Effect Site Concentration [mcg/mL]", "Effect Site Concentration [mcg/mL]", "0.00E+00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << r.y);
        s.PdGraphXChoice = r.x;
        s.PdGraphYChoice = r.y;
        ASSERT_TRUE(DrawEffectPreview(canvas, s).has_value());
        EXPECT_NE(canvas.FindText(r.xCaption), nullptr);
        EXPECT_EQ(TextsIn(canvas, true).at(0).Text, r.yCaption);
        EXPECT_NE(canvas.FindText(r.lastX), nullptr);
    }
    // Y choice 2 gives no graph: the call returns nothing and the canvas is not cleared.
    s.PdGraphYChoice = 2;
    const int clears = canvas.Clears();
    EXPECT_FALSE(DrawEffectPreview(canvas, s).has_value());
    EXPECT_EQ(canvas.Clears(), clears);  // the picture stays as it was
}

TEST(PreviewAxesOf, CaptionsPatternsAndFactorsByCodeAndUnit)
{
    ModelState s = graphtest::DefaultState();
    // Each unit choice sets its own factor: mg/cm2 is 1e-3, ng/mL is 1e3, mcm is 1e4 and mg/mL is
    // 1e-3, as the rows expect.
    s.AmountUnit = 0;
    s.BloodConcUnit = 2;
    s.DepthUnit = 2;
    s.SkinConcUnit = 1;
    struct Row {
        int code;
        const char* x;
        const char* y;
        const char* pattern;
        double xFactor, yFactor;
        bool data;
    };
    const Row rows[] = {
        {0, "Time [h]", "Cumulative Amount [mg/cm2]", "0.00", 1, 1e-3, false},
        {1, "Time [h]", "Blood Concentration [ng/mL]", "0.00", 1, 1e3, false},
        {104, "Blood Concentration [ng/mL]", "Effect Site Concentration [ng/mL]", "0.00E+00", 1e3, 1e3, false},
        {11, "Time [h]", "Cumulative Amount [mg/cm2]", "0.00", 1, 1e-3, true},
        {31, "x [mcm]", "Drug Concentration [mg/mL]", "0.00000", 1e4, 1e-3, true},
        {32, "x [mcm]", "Drug Concentration [mg/mL]", "0.00", 1e4, 1e-3, true},
        {50, "Time [h]", "Pharmacologic Effect [%]", "0.00", 1, 1, true},
        {60, "Time [h]", "Fa [%]", "0.00", 1, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const auto axes = PreviewAxesOf(r.code, s);
        ASSERT_TRUE(axes.has_value());
        EXPECT_EQ(axes->XCaption, r.x);
        EXPECT_EQ(axes->YCaption, r.y);
        EXPECT_EQ(axes->XFormat, r.pattern);
        EXPECT_DOUBLE_EQ(axes->XFactor, r.xFactor);
        EXPECT_DOUBLE_EQ(axes->YFactor, r.yFactor);
        EXPECT_EQ(axes->DataPoints, r.data);
    }
    // These codes have no preview axes.
    for (int code : {2, 6, 12, 33, 40, 100})
        EXPECT_FALSE(PreviewAxesOf(code, s).has_value()) << code;
}

TEST_F(PreviewTest, DataPageItemsDrawTheirArraysOnTheirPicture)
{
    // Distinct arrays for each observed and fitted series, so that each item shows its own.
    s.LastTimeIndex = 2;
    s.TimePoints = {1, 2, 3};
    s.AmountA = {1, 2, 3};
    s.BloodConcA = {0.1, 0.2, 0.3};
    s.EffectValues = {10, 20, 30};
    s.DataError = {0.1, 0.1, 0.1};
    // Data set 2 holds two points: the count is the index of its last point.
    s.DataCount2 = 1;
    s.DataTime2 = {1, 2};
    s.AmountB = {4, 5};
    s.DataError2 = {0, 0};
    s.ResultMaxima.PermeationTime = 3;
    s.ResultMaxima.AmountA = 3;
    s.ResultMaxima.PermeationTime2 = 2;
    s.ResultMaxima.AmountB = 5;
    s.ResultMaxima.PdTime = 3;
    s.ResultMaxima.Effect = 30;
    struct Row {
        int code;
        int picture;
        bool adds;
        std::size_t circles;
        const char* yCaption;
    };
    // Code 12 draws data set 2, so two circles on picture 5. The other codes draw the three points
    // of set 1 on picture 4.
    const Row rows[] = {
        {10, 4, false, 3, "Cumulative Amount [mcg/cm2]"},  {12, 5, false, 2, "Cumulative Amount [mcg/cm2]"},
        {20, 4, false, 3, "Blood Concentration [mcg/mL]"}, {30, 4, false, 3, "Drug Concentration [mcg/mL]"},
        {40, 4, false, 3, "Pharmacologic Effect [%]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(AnalysisPreviewPicture(r.code), r.picture);
        EXPECT_EQ(AnalysisPreviewAdds(r.code), r.adds);
        PreviewPlotRecord plot;
        ASSERT_TRUE(DrawAnalysisPreview(canvas, s, r.code, 0, 0.3, 0.1, plot));
        EXPECT_EQ(canvas.Circles().size(), r.circles);
        EXPECT_EQ(TextsIn(canvas, true).at(0).Text, r.yCaption);
        EXPECT_GT(plot.Width, 0);
    }
    // Code 12 draws data set 2: its last point (2, 5) at the top right corner.
    PreviewPlotRecord plot;
    DrawAnalysisPreview(canvas, s, 12, 0, 0, 0, plot);
    // The last point, (2, 5), equals PermeationTime2 and AmountB among the maxima, so it stands at
    // the top right corner.
    EXPECT_NEAR(canvas.Circles().back().Centre.x(), plot.Right, kTolerance);
    EXPECT_NEAR(canvas.Circles().back().Centre.y(), plot.Top, kTolerance);

    // These codes add lines to the preview already drawn instead of drawing a picture of their
    // own.
    for (int code : {11, 13, 15, 21, 31})
        EXPECT_TRUE(AnalysisPreviewAdds(code)) << code;
    for (int code : {0, 14, 50, 60})
        EXPECT_EQ(AnalysisPreviewPicture(code), -1) << code;
    const int clears = canvas.Clears();
    // Code 14 has no picture: the call fails and leaves the canvas uncleared.
    EXPECT_FALSE(DrawAnalysisPreview(canvas, s, 14, 0, 0, 0, plot));
    EXPECT_EQ(canvas.Clears(), clears);
}

TEST_F(PreviewTest, DataPageLinesDrawOnThePreviewDrawnLast)
{
    s.LastTimeIndex = 1;
    s.TimePoints = {0, 10};
    s.AmountA = {0, 10};
    s.DataError = {0, 0};
    s.ResultMaxima.PermeationTime = 10;
    s.ResultMaxima.AmountA = 10;
    s.RegLagTime = {1, 2};
    s.RegIntercept = {-1, -2};
    s.RegSlope = {1, 0.5};
    // The fitted series is y = x - 1.1 at 51 times from 0 to 10, in steps of 0.2.
    s.DataTime2.assign(51, 0);
    s.AmountB.assign(51, 0);
    for (int i = 0; i <= 50; ++i) {
        s.DataTime2[std::size_t(i)] = i * 0.2;
        s.AmountB[std::size_t(i)] = i * 0.2 - 1.1;  // below the axis up to x = 1.1
    }
    PreviewPlotRecord plot;
    // Code 10 draws the data preview and fills plot. Codes 11 and 15 then draw onto that record.
    ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 10, 0, 0, 0, plot));
    canvas.Clear();
    ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 11, 1, 0, 0, plot));  // list row 1: window 2
    ASSERT_EQ(canvas.Lines().size(), 1u);
    // Window 2 has lag 2, intercept -2 and slope 0.5, so the line starts at (2, 0) and ends at x =
    // 10 with -2 + 0.5 * 10 = 3.
    EXPECT_NEAR(canvas.Lines()[0].From.x(), plot.Left + plot.XScale * 2, kTolerance);
    EXPECT_NEAR(canvas.Lines()[0].To.y(), plot.Bottom - plot.YScale * 3, kTolerance);
    canvas.Clear();
    ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 15, 0, 0, 0, plot));
    const std::vector<DrawnLine> fit = canvas.LinesIn(kPreviewBlue);
    ASSERT_EQ(fit.size(), 45u);  // 50 segments less the 5 wholly below the axis
    // Points 0 to 5 lie below 0, so the first segment drawn is the one from x = 1.0 to 1.2, cut
    // where it crosses at x = 1.1.
    EXPECT_NEAR(fit.front().From.x(), plot.Left + plot.XScale * 1.1, kTolerance);
    EXPECT_NEAR(fit.front().From.y(), plot.Bottom, kTolerance);
    // The last fitted point is 10 - 1.1 = 8.9.
    EXPECT_NEAR(fit.back().To.y(), plot.Bottom - plot.YScale * 8.9, kTolerance);
}

// Released amounts to 30 mcg/cm2 and their fit, 12 sqrt(t), to 36 at 9 h: the preview's axis
// reaches the top of the fit, so the fitted curve stays inside the frame and ends at its top
// right corner. A fit that failed is not drawn and leaves the axis to the data.
TEST_F(PreviewTest, TheReleasePreviewReachesAFitAboveTheData)
{
    // SetReleaseWithFit fills the observations and the fit, whose maximum is 12 * sqrt(9) = 36.
    graphtest::SetReleaseWithFit(s, {1, 4, 9}, {10, 20, 30});
    ASSERT_DOUBLE_EQ(s.ResultMaxima.ReleaseFit, 36);
    struct Row {
        const char* what;
        qint16 fitError;
        double top;  // mcg/cm2 at the top of the axis
    };
    // With a fit the axis tops at the fit's 36. When the fit failed it tops at the data's 30.
    const Row rows[] = {{"fitted", 0, 36}, {"the fit failed", 1, 30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s.FitErrorFlag = r.fitError;
        PreviewPlotRecord plot;
        ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 10, 0, 0, 0, plot));
        // The top value times YScale spans the whole frame height.
        EXPECT_NEAR(plot.YScale * r.top, plot.Height, kTolerance);
        // The last observation stands at 30 on the axis, with its error bar.
        EXPECT_NEAR(canvas.Circles().back().Centre.y(), plot.Bottom - plot.YScale * 30, kTolerance);
        if (r.fitError != 0)
            continue;
        ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 15, 0, 0, 0, plot));
        const std::vector<DrawnLine> fit = canvas.LinesIn(kPreviewBlue);
        // All 50 fitted segments stay between the top and the bottom of the frame.
        ASSERT_EQ(fit.size(), 50u);
        for (const DrawnLine& line : fit)
            for (const QPointF& end : {line.From, line.To}) {
                EXPECT_GE(end.y(), plot.Top - kTolerance);
                EXPECT_LE(end.y(), plot.Bottom + kTolerance);
            }
        EXPECT_NEAR(fit.back().To.x(), plot.Right, kTolerance);
        EXPECT_NEAR(fit.back().To.y(), plot.Top, kTolerance);
    }
}

TEST_F(PreviewTest, AFittedInfusionCurveReachesItsPeakAtTheEndOfTheInfusion)
{
    // An exact one-compartment fit of a 1.2-hour infusion; the 51 exported points lie 0.5 h
    // apart and step over the peak.
    const fittruth::Body body{1, 5000, 0.3, 0, 0, 0, 0};
    const fittruth::Dosing dosing{1e6, 1.2, 100};
    const auto truth = [&](double t) { return fittruth::concentration(2, body, 0, t, dosing); };
    s.DataType = 3;
    s.PkRoute = 2;
    s.PkCompartments = 1;
    s.PkInfusionTime = dosing.infusionTime;
    s.FitCoef[0] = dosing.dose / dosing.infusionTime / body.v1 / body.k10;  // the plateau
    s.FitCoef[1] = body.k10;
    s.LastTimeIndex = 1;
    // Two observations, at 2 h and at 25 h.
    s.TimePoints = {2, 25};
    s.BloodConcA = {truth(2), truth(25)};
    s.DataError = {0, 0};
    // 51 fitted points every 0.5 h. The points at 1.0 and 1.5 h straddle the 1.2 h end of the
    // infusion, so the largest exported value lies below the true peak.
    for (int k = 0; k <= 50; ++k) {
        s.DataTime2.push_back(0.5 * k);
        s.BloodConcB.push_back(truth(0.5 * k));
    }
    s.ResultMaxima.PkTime = 25;
    s.ResultMaxima.PkFit = *std::max_element(s.BloodConcB.begin(), s.BloodConcB.end());
    const double peak = truth(dosing.infusionTime);
    // The true peak exceeds the exported maximum by more than 1, so a curve drawn only through the
    // exported points would fall visibly short.
    ASSERT_GT(peak - s.ResultMaxima.PkFit, 1);
    PreviewPlotRecord plot;
    ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 20, 0, 200, 0, plot));
    // Code 21 adds the fitted curve to the data preview that code 20 drew.
    ASSERT_TRUE(DrawAnalysisPreview(canvas, s, 21, 0, 0, 0, plot));
    double top = plot.Bottom;
    for (const DrawnLine& l : canvas.LinesIn(kPreviewBlue))
        top = std::min({top, l.From.y(), l.To.y()});
    // The highest blue point must stand at the true peak, a height that none of the 51 exported
    // points holds.
    EXPECT_NEAR(top, plot.Bottom - plot.YScale * peak, kTolerance);
}

}  // namespace
