// The floored logarithm, the floored maxima, the styled line and circle, and the fonts.
#include "primitives.h"

#include "graphs_fixture.h"
#include "recordingcanvas.h"

#include "modelstate.h"

#include <gtest/gtest.h>

namespace {

// Zero and negative values both give -8, yet 1e-9 gives -9, so -8 replaces only values without a
// logarithm and is not a lower clamp on small positive ones.
TEST(SafeLog10, FloorsOnlyZeroAndNegativeValues)
{
    struct Row {
        double value, log;
    };
    // Each pair is an input and its expected logarithm; 0.5 expects log10(0.5), about -0.30103,
    // within 1e-12.
    const Row rows[] = {{0, -8}, {-5, -8}, {1, 0}, {1e-9, -9}, {1000, 3}, {0.5, -0.30102999566398120}};
    for (const Row& r : rows)
        EXPECT_NEAR(SafeLog10(r.value), r.log, 1e-12) << r.value;
}

TEST(MaxOfThree, FloorsAtZero)
{
    // All three negative gives 0, so the result is never below zero even when no argument reaches
    // it.
    EXPECT_EQ(MaxOfThree(-1, -2, -3), 0);
    EXPECT_EQ(MaxOfThree(4, 9, 2), 9);
    EXPECT_EQ(MaxOfThree(1, 2, 3), 3);
    EXPECT_EQ(MaxOfTwo(2.5, 7), 7);
    EXPECT_EQ(MaxOfTwo(-2.5, -7), 0);
    // Ties keep the earlier value: -0.0 never replaces the starting 0, whose sign is +.
    EXPECT_FALSE(std::signbit(MaxOfThree(-0.0, -0.0, -0.0)));
}

TEST(SmallestPositive, TheSmallerOfThePositiveValuesZeroWhenNone)
{
    struct Row {
        double a, b, smallest;
    };
    // Each pair appears in both orders, so argument order must not matter; non-positive values are
    // passed over, and with none positive the result is 0.
    const Row rows[] = {{0.5, 0.2, 0.2}, {0.2, 0.5, 0.2}, {0, 0.3, 0.3}, {0.3, 0, 0.3},
                        {-1, 0.4, 0.4},  {0.4, -1, 0.4},  {0, 0, 0},     {-2, -1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(SmallestPositive(r.a, r.b), r.smallest) << r.a << " " << r.b;
}

TEST(DrawStyledLine, WidthZeroDrawsNothing)
{
    RecordingCanvas canvas;
    // A zero width records nothing at all, even with a colour given.
    DrawStyledLine(canvas, 1, 2, 3, 4, 0, 255, 0);
    EXPECT_EQ(canvas.Count(), 0);
    // Arguments are start x and y, end x and y, width, colour and dash, as the checks below read
    // them back.
    DrawStyledLine(canvas, 1, 2, 3, 4, 2, 255, 3);
    ASSERT_EQ(canvas.Lines().size(), 1u);
    const DrawnLine& line = canvas.Lines()[0];
    EXPECT_EQ(line.From, QPointF(1, 2));
    EXPECT_EQ(line.To, QPointF(3, 4));
    EXPECT_EQ(line.Width, 2);
    EXPECT_EQ(line.Color, 255);
    EXPECT_EQ(line.Dash, 3);
}

TEST(DrawCircleMarker, RadiusZeroDrawsNothingAndTheFillStyleIsSixteenBits)
{
    RecordingCanvas canvas;
    DrawCircleMarker(canvas, 5, 5, 0, 255, 0xFFFFFF, 0);
    EXPECT_EQ(canvas.Count(), 0);
    // 0x10001 is recorded as fill style 1: only the low 16 bits survive, since 0x10001 & 0xFFFF is
    // 1.
    DrawCircleMarker(canvas, 5, 6, 3, 255, 0xFFFFFF, 0x10001);
    ASSERT_EQ(canvas.Circles().size(), 1u);
    const DrawnCircle& circle = canvas.Circles()[0];
    EXPECT_EQ(circle.Centre, QPointF(5, 6));
    EXPECT_EQ(circle.Radius, 3);
    EXPECT_EQ(circle.Outline, 255);
    EXPECT_EQ(circle.Fill, 0xFFFFFF);
    EXPECT_EQ(circle.FillStyle, 1);
}

TEST(VerticalFontHeight, RoundsHalvesToTheEvenPixel)
{
    struct Row {
        int size, dpi, height;
    };
    // Height is size times dpi over 72: 9 at 100 is 12.5 and falls to the even 12, 7 at 180 is
    // 17.5 and rises to the even 18, 11 at 96 is 14.67 and rounds to 15.
    const Row rows[] = {{9, 96, 12}, {9, 120, 15}, {10, 96, 13}, {9, 100, 12} /* 12.5 */, {7, 180, 18} /* 17.5 */,
                        {11, 96, 15} /* 14.67 */};
    for (const Row& r : rows)
        EXPECT_EQ(VerticalFontHeight(r.size, r.dpi), r.height) << r.size << " pt at " << r.dpi;
}

TEST(Fonts, UprightAndRotatedFontsOfARecord)
{
    GraphItem item;
    item.FontName = graphtest::kFixedFace;
    item.FontSize = 9;
    // A value of -1 gives weight 700, while 1 gives 400.
    item.FontBold = -1;
    item.FontColor = 0x0000FF;
    RecordingCanvas canvas;
    ApplyItemFont(canvas, item);
    EXPECT_FALSE(canvas.Font().Vertical);
    EXPECT_EQ(canvas.Font().Font.pointSizeF(), 9);
    EXPECT_EQ(canvas.Font().Font.weight(), 700);
    EXPECT_EQ(canvas.Font().Color, 0x0000FF);

    SelectVerticalFont(canvas, item);
    EXPECT_TRUE(canvas.Font().Vertical);
    // The rotated font is sized in pixels: 12 matches VerticalFontHeight(9, 96).
    EXPECT_EQ(canvas.Font().Font.pixelSize(), 12);
    EXPECT_EQ(canvas.Font().Font.weight(), 700);
    item.FontBold = 1;
    SelectVerticalFont(canvas, item);
    EXPECT_EQ(canvas.Font().Font.weight(), 400);

    // On a device of 120 dots per inch the rotated 9-point font is 15 pixels high.
    QImage image = MakePictureImage(QSize(10, 10));
    // 4724 times 0.0254 is about 119.99, so the painter's dpi must come from the image's dots per
    // metre.
    image.setDotsPerMeterY(4724);  // 120 dots per inch
    PainterCanvas painted(image);
    SelectVerticalFont(painted, item);
    EXPECT_EQ(painted.Font().Font.pixelSize(), 15);
}

TEST(DrawTextAt, PrintsAtTheTopLeftCorner)
{
    RecordingCanvas canvas;
    GraphItem item;
    item.FontName = graphtest::kFixedFace;
    item.FontSize = 9;
    ApplyItemFont(canvas, item);
    // The fractional x of 12.5 must be recorded as given, not rounded.
    DrawTextAt(canvas, 12.5, 30, QStringLiteral("0.00"));
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].TopLeft, QPointF(12.5, 30));
    EXPECT_DOUBLE_EQ(canvas.Texts()[0].Width, graphtest::Metrics(ItemFont(item)).horizontalAdvance("0.00"));
}

}  // namespace
