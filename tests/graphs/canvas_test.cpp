// Segment clipping, scale units and text measures of the canvas.
#include "canvas.h"
#include "graphs_fixture.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipSegment, CutsAtTheCrossingOnEverySide)
{
    // The frame spans x 10..110 and y 20..70. Each expected cut point lies on one of these four
    // edges, or is the endpoint itself when that end is already inside.
    const QRectF frame(10, 20, 100, 50);  // x 10..110, y 20..70
    struct Row {
        const char* what;
        QPointF a, b;
        bool inside;
        QPointF cutA, cutB;
    };
    // Worked diagonal: from (0,10) to (120,130) the line is y = x + 10, so it enters at x = 10 (y
    // 20) and leaves the bottom at y = 70 (x 60). In "misses the corner", y = x − 100 gives y = 10
    // at x = 110, above the top edge, so the segment never touches the frame.
    const Row rows[] = {
        {"inside", {20, 30}, {60, 40}, true, {20, 30}, {60, 40}},
        {"leaves right", {60, 40}, {160, 40}, true, {60, 40}, {110, 40}},
        {"enters left", {0, 30}, {20, 50}, true, {10, 40}, {20, 50}},
        {"crosses top and bottom", {50, 0}, {50, 100}, true, {50, 20}, {50, 70}},
        {"diagonal through a corner region", {0, 10}, {120, 130}, true, {10, 20}, {60, 70}},
        {"wholly above", {0, 0}, {200, 10}, false, {}, {}},
        {"wholly left, vertical", {5, 30}, {5, 60}, false, {}, {}},
        {"misses the corner", {100, 0}, {130, 30}, false, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QPointF a = r.a, b = r.b;
        // ClipSegment rewrites a and b in place, hence the copies. A wrong verdict makes the cut
        // points meaningless, so the test stops here.
        ASSERT_EQ(ClipSegment(frame, a, b), r.inside);
        if (!r.inside)
            continue;
        EXPECT_NEAR(a.x(), r.cutA.x(), 1e-9);
        EXPECT_NEAR(a.y(), r.cutA.y(), 1e-9);
        EXPECT_NEAR(b.x(), r.cutB.x(), 1e-9);
        EXPECT_NEAR(b.y(), r.cutB.y(), 1e-9);
    }
}

TEST(Canvas, ScaleUnitsMeasureTheSameAreaAtFifteenTwipsAPixel)
{
    RecordingCanvas canvas(QSizeF(480, 320));
    struct Row {
        ScaleUnit unit;
        double width, height, perPixel;
    };
    // At fifteen twips a pixel, 480 × 320 pixels are 7200 × 4800 twips. At 96 pixels an inch, 480
    // pixels are 480 × 25.4 / 96 = 127 mm.
    const Row rows[] = {{ScaleUnit::Pixels, 480, 320, 1},
                        {ScaleUnit::Twips, 7200, 4800, 15},
                        {ScaleUnit::Millimetres, 127, 320 * 25.4 / 96, 25.4 / 96}};
    for (const Row& r : rows) {
        canvas.SetScaleUnit(r.unit);
        EXPECT_DOUBLE_EQ(canvas.ScaleArea().width(), r.width);
        EXPECT_DOUBLE_EQ(canvas.ScaleArea().height(), r.height);
        EXPECT_DOUBLE_EQ(canvas.UnitsPerPixel(), r.perPixel);
    }
}

TEST(Canvas, TextsAreMeasuredByTheFontInTheCurrentUnit)
{
    RecordingCanvas canvas;
    const QFont font(graphtest::kFixedFace, 10);
    canvas.SetFont({font, 0, false});
    const QFontMetricsF metrics = graphtest::Metrics(font);
    const QString text = QStringLiteral("Time [h]");
    EXPECT_DOUBLE_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(text));
    EXPECT_DOUBLE_EQ(canvas.TextHeight(text), metrics.height());
    // In twips every measure is the pixel measure times the 15 twips a pixel of the table above.
    canvas.SetScaleUnit(ScaleUnit::Twips);
    EXPECT_NEAR(canvas.TextWidth(text), 15 * metrics.horizontalAdvance(text), 1e-9);
    // A vertical font measures along its rotated baseline: the same width.
    canvas.SetFont({font, 0, true});
    EXPECT_NEAR(canvas.TextWidth(text), 15 * metrics.horizontalAdvance(text), 1e-9);
}

}  // namespace
