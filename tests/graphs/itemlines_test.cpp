// Series lines and the five marker shapes, in pixels and in twips.
#include "itemlines.h"

#include "recordingcanvas.h"

#include "modelstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks series lines and marker shapes against a recording canvas, which logs every line, circle
// and box it is given with colour, width, dash and drawing order. Marker gives each test item
// different fore and back colours, so LinesIn can split a marker's fill lines from its outline by
// colour alone. Circle and square sizes are compared in pixels and in twips to show how the
// half-size scales with the canvas unit. Triangles and the diamond are filled with vertical lines
// before their outline is drawn.
constexpr qint32 kFore = 0x0000FF;
constexpr qint32 kBack = 0x00FF00;

GraphItem Marker(int style, int size)
{
    GraphItem item;
    item.MarkerStyle = qint16(style);
    item.MarkerSize = qint16(size);
    item.MarkerForeColor = kFore;
    item.MarkerBackColor = kBack;
    return item;
}

TEST(DrawItemLine, WidthStyleAndColourOfTheRecord)
{
    GraphItem item;
    item.LineColor = 0x123456;
    RecordingCanvas canvas;
    // LineWidth is left at its default here, and that width must draw nothing at all.
    DrawItemLine(canvas, 0, 0, 10, 10, item);  // width 0
    EXPECT_EQ(canvas.Count(), 0);
    struct Row {
        qint16 style;
        int dash;
    };
    item.LineWidth = 1;
    // Each row pairs a LineStyle with the dash the canvas must record; styles 0 and 1 both record
    // dash 0, 3 records 2 and 5 records 4.
    for (const Row r : {Row{0, 0}, Row{1, 0}, Row{3, 2}, Row{5, 4}}) {
        canvas.Clear();
        item.LineStyle = r.style;
        DrawItemLine(canvas, 1, 2, 3, 4, item);
        ASSERT_EQ(canvas.Lines().size(), 1u);
        EXPECT_EQ(canvas.Lines()[0].Dash, r.dash) << r.style;
        EXPECT_EQ(canvas.Lines()[0].Color, 0x123456);
        EXPECT_EQ(canvas.Lines()[0].Width, 1);
    }
}

TEST(DrawMarker, NothingForSizeZeroOrAnUnknownShape)
{
    RecordingCanvas canvas;
    // A zero size, a style above the five shapes (6) and style 0 must each draw nothing.
    DrawMarker(canvas, 10, 10, Marker(1, 0));
    DrawMarker(canvas, 10, 10, Marker(6, 3));
    DrawMarker(canvas, 10, 10, Marker(0, 3));
    EXPECT_EQ(canvas.Count(), 0);
}

TEST(DrawMarker, CircleAndSquareInPixelsAndTwips)
{
    struct Row {
        ScaleUnit unit;
        double half;
    };
    // Size 3 is the half-width of the marker: 3 pixels, or 45 twips on a twip canvas, i.e. 15
    // twips per pixel.
    for (const Row r : {Row{ScaleUnit::Pixels, 3}, Row{ScaleUnit::Twips, 45}}) {
        RecordingCanvas canvas;
        canvas.SetScaleUnit(r.unit);
        DrawMarker(canvas, 100, 200, Marker(kMarkerCircle, 3));
        DrawMarker(canvas, 100, 200, Marker(kMarkerSquare, 3));
        ASSERT_EQ(canvas.Circles().size(), 1u);
        EXPECT_EQ(canvas.Circles()[0].Radius, r.half);
        EXPECT_EQ(canvas.Circles()[0].Centre, QPointF(100, 200));
        EXPECT_EQ(canvas.Circles()[0].Outline, kFore);
        EXPECT_EQ(canvas.Circles()[0].Fill, kBack);
        EXPECT_EQ(canvas.Circles()[0].FillStyle, kFillSolid);
        ASSERT_EQ(canvas.Boxes().size(), 1u);
        EXPECT_EQ(canvas.Boxes()[0].Corner1, QPointF(100 - r.half, 200 - r.half));
        EXPECT_EQ(canvas.Boxes()[0].Corner2, QPointF(100 + r.half, 200 + r.half));
        EXPECT_EQ(canvas.Boxes()[0].Fill, kBack);
    }
}

// The extent of the outline and fill of a hand-filled marker.
struct Extent {
    // The edges start inverted so that the first Add sets all four of them.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    void Add(QPointF p)
    {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
};

TEST(DrawMarker, TrianglesAndDiamondAreFilledThenOutlined)
{
    // For size 4 a triangle spans ±4 across and ±h4 down, with h4 = 4·√3/2; the diamond of size 2
    // in twips spans ±2·15 = ±30 both ways.
    const double h4 = 4 * std::sqrt(3.0) / 2;  // 3.4641
    struct Row {
        const char* what;
        int style;
        int size;
        ScaleUnit unit;
        Extent expected;
        QPointF firstCorner;  // the outline's first line starts here
    };
    const Row rows[] = {
        {"triangle", kMarkerTriangle, 4, ScaleUnit::Pixels, {-4, 4, -h4, h4}, {0, -h4}},
        {"inverted triangle", kMarkerInvertedTriangle, 4, ScaleUnit::Pixels, {-4, 4, -h4, h4}, {-4, -h4}},
        {"diamond in twips", kMarkerDiamond, 2, ScaleUnit::Twips, {-30, 30, -30, 30}, {0, -30}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        RecordingCanvas canvas;
        canvas.SetScaleUnit(r.unit);
        DrawMarker(canvas, 0, 0, Marker(r.style, r.size));
        const std::vector<DrawnLine> fill = canvas.LinesIn(kBack);
        const std::vector<DrawnLine> outline = canvas.LinesIn(kFore);
        // The hand fill is always 42 lines, whatever the shape, size or unit; the outline has one
        // line per edge.
        ASSERT_EQ(fill.size(), 42u);
        ASSERT_EQ(outline.size(), r.style == kMarkerDiamond ? 4u : 3u);
        Extent drawn;
        for (const DrawnLine& line : canvas.Lines()) {
            EXPECT_EQ(line.Width, 1);
            EXPECT_EQ(line.Dash, 0);
            drawn.Add(line.From);
            drawn.Add(line.To);
        }
        EXPECT_NEAR(drawn.left, r.expected.left, 1e-9);
        EXPECT_NEAR(drawn.right, r.expected.right, 1e-9);
        EXPECT_NEAR(drawn.top, r.expected.top, 1e-9);
        EXPECT_NEAR(drawn.bottom, r.expected.bottom, 1e-9);
        for (const DrawnLine& line : fill) {
            EXPECT_EQ(line.From.x(), line.To.x());  // vertical
            // Order is the canvas's recording sequence: every fill line must come before the first
            // outline line, so the outline is drawn over the fill.
            EXPECT_LT(line.Order, outline.front().Order);
        }
        // The first pair of fill lines stands on the centre line, the last at the corners.
        EXPECT_EQ(fill.front().From.x(), 0);
        // The last fill line lies at the outer corner, at ±right from the centre line.
        EXPECT_NEAR(std::abs(fill.back().From.x()), r.expected.right, 1e-9);
        EXPECT_NEAR(outline.front().From.x(), r.firstCorner.x(), 1e-9);
        EXPECT_NEAR(outline.front().From.y(), r.firstCorner.y(), 1e-9);
        // Closed outline: each line starts where the one before ended.
        for (std::size_t i = 1; i < outline.size(); ++i)
            EXPECT_EQ(outline[i].From, outline[i - 1].To);
        EXPECT_EQ(outline.back().To, outline.front().From);
    }
}

TEST(DrawMarker, TheTriangleFillStaysInsideTheTriangle)
{
    RecordingCanvas canvas;
    DrawMarker(canvas, 50, 50, Marker(kMarkerTriangle, 10));
    // h is the half-height of an upright triangle of size 10, with its base 10 either side of the
    // centre.
    const double h = 10 * std::sqrt(3.0) / 2;
    for (const DrawnLine& line : canvas.LinesIn(kBack)) {
        const double d = std::abs(line.From.x() - 50);
        // The slanted edge at distance d from the centre line is at 50 - h + 2h d / 10.
        const double edge = 50 - h + 2 * h * d / 10;
        // At d = 0 the top edge is the apex, 50 − h ≈ 41.34; at d = 10 it reaches 50 + h ≈ 58.66,
        // the base corner. Each fill line must run from that edge down to the base.
        EXPECT_NEAR(std::min(line.From.y(), line.To.y()), edge, 1e-9);
        EXPECT_NEAR(std::max(line.From.y(), line.To.y()), 50 + h, 1e-9);
    }
}

}  // namespace
