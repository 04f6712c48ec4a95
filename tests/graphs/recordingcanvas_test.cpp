// A recorded drawing painted again: on another canvas in the order and units drawn, and through
// an area of a canvas that places, scales and cuts it.
#include "recordingcanvas.h"

#include "areacanvas.h"
#include "graphs_fixture.h"
#include "paintercanvas.h"

#include <gtest/gtest.h>

namespace {

// Lines in pixels, a circle and a box in twips, a vertical text sized in pixels.
void Draw(RecordingCanvas& drawing)
{
    drawing.Clear();
    drawing.Line(QPointF(1, 2), QPointF(30, 2), 2, 0x0000FF, 0);
    drawing.SetScaleUnit(ScaleUnit::Twips);
    drawing.Circle(QPointF(150, 300), 45, 0xFF0000, 0xFFFFFF, kFillSolid);
    drawing.Box(QPointF(0, 0), QPointF(150, 150), 0, 0x00FF00, kFillSolid);
    QFont rotated(graphtest::kFixedFace);
    rotated.setPixelSize(12);
    drawing.SetFont({rotated, 0x123456, true});
    drawing.Text(QPointF(15, 600), QStringLiteral("Caption"));
    drawing.SetScaleUnit(ScaleUnit::Pixels);
    drawing.Line(QPointF(30, 2), QPointF(30, 40), 1, 0x0000FF, 3);
}

TEST(RecordingCanvas, AReplayRepeatsThePrimitivesInTheirOrderAndUnits)
{
    RecordingCanvas drawing(QSizeF(200, 100));
    Draw(drawing);
    RecordingCanvas copy(QSizeF(200, 100));
    copy.SetScaleUnit(ScaleUnit::Millimetres);
    drawing.Replay(copy);
    EXPECT_EQ(copy.Clears(), 1);
    ASSERT_EQ(copy.Count(), drawing.Count());
    ASSERT_EQ(copy.Lines().size(), 2u);
    EXPECT_EQ(copy.Lines()[0].From, QPointF(1, 2));
    EXPECT_EQ(copy.Lines()[0].Order, 0);
    EXPECT_EQ(copy.Lines()[1].Order, 4);
    EXPECT_EQ(copy.Lines()[1].Dash, 3);
    EXPECT_EQ(copy.Circles()[0].Unit, ScaleUnit::Twips);
    EXPECT_EQ(copy.Boxes()[0].Fill, 0x00FF00);
    EXPECT_EQ(copy.Texts()[0].Text, QStringLiteral("Caption"));
    EXPECT_EQ(copy.Texts()[0].Font.Color, 0x123456);
    EXPECT_TRUE(copy.Texts()[0].Font.Vertical);
    EXPECT_EQ(copy.Texts()[0].Font.Font.pixelSize(), 12);  // same resolution: same size
    // The target keeps its own unit afterwards.
    EXPECT_EQ(copy.Unit(), ScaleUnit::Millimetres);
}

TEST(AreaCanvas, PlacesScalesAndCutsADrawingInsideItsArea)
{
    RecordingCanvas drawing(QSizeF(200, 100));
    Draw(drawing);
    RecordingCanvas page(QSizeF(400, 300));
    page.SetScaleUnit(ScaleUnit::Twips);
    // An area 20 pixels wide (300 twips) at (1500, 750) twips: the first line is cut at its
    // right edge, the second runs down its right edge.
    AreaCanvas area(page, QRectF(1500, 750, 300, 1500));
    EXPECT_DOUBLE_EQ(area.ScaleArea().width(), 20);
    drawing.Replay(area);
    ASSERT_EQ(page.Boxes().size(), 2u);  // the clear fills the area, then the drawn box
    EXPECT_EQ(page.Boxes()[0].Corner1, QPointF(1500, 750));
    EXPECT_EQ(page.Boxes()[0].Corner2, QPointF(1800, 2250));
    EXPECT_EQ(page.Boxes()[0].Fill, 0xFFFFFF);
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].From, QPointF(1515, 780));
    EXPECT_EQ(page.Lines()[0].To, QPointF(1800, 780));
    EXPECT_EQ(page.Lines()[0].Width, 2);
    EXPECT_EQ(page.Circles()[0].Centre, QPointF(1650, 1050));
    EXPECT_DOUBLE_EQ(page.Circles()[0].Radius, 45);
    EXPECT_EQ(page.Texts()[0].TopLeft, QPointF(1515, 1350));
    EXPECT_EQ(page.Unit(), ScaleUnit::Twips);
}

TEST(RecordingCanvas, FontsSizedInPixelsKeepTheirSizeOnPaper)
{
    // A rotated caption of 12 screen pixels, painted on paper at 600 dots per inch: its letters
    // stand about 75 dots high there (12 x 600 / 96), not 12.
    RecordingCanvas drawing(QSizeF(100, 100));
    QFont rotated(graphtest::kFixedFace);
    rotated.setPixelSize(12);
    drawing.SetFont({rotated, 0, true});
    drawing.Text(QPointF(10, 90), QStringLiteral("Caption"));
    QImage paper(QSize(700, 700), QImage::Format_ARGB32_Premultiplied);
    paper.setDotsPerMeterX(23622);
    paper.setDotsPerMeterY(23622);
    paper.fill(Qt::white);
    {
        PainterCanvas painted(paper);
        ASSERT_NEAR(painted.DotsPerInch(), 600, 0.5);
        drawing.Replay(painted);
    }
    int left = paper.width(), right = -1;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            if (qGray(paper.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_GT(right - left, 40);
    EXPECT_LT(right - left, 90);
}

}  // namespace
