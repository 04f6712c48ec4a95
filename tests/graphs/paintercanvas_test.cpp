// The painting canvas on images: where lines, circles and texts land in each scale unit.
#include "paintercanvas.h"

#include "graphs_fixture.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Colours go to the canvas as integers whose low byte is red and high byte is blue: the tests draw
// with kRed and expect Qt::red, and with kBlue and expect Qt::blue.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;
// Pixels the tests expect to be untouched in the pictures made by MakePictureImage are compared
// against this white.
const QColor kWhite(255, 255, 255);

// QColor equality is exact, so a pixel only partly covered by anti-aliasing does not count as the
// colour.
bool IsColour(const QImage& image, int x, int y, const QColor& colour) { return image.pixelColor(x, y) == colour; }

// Scans every pixel of the image, so a count proves both that the shape was painted and that
// nothing else took the colour.
int CountColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Checks that a line given in twips lands on the same pixels as the same line given in pixels.
TEST(PainterCanvas, LinesLandOnTheSamePixelsInPixelsAndInTwips)
{
    for (ScaleUnit unit : {ScaleUnit::Pixels, ScaleUnit::Twips}) {
        QImage image = MakePictureImage(QSize(60, 30));
        {
            // The canvas lives in its own block so that it goes out of scope before the image's
            // pixels are read.
            PainterCanvas canvas(image);
            canvas.SetScaleUnit(unit);
            // f is the number of current units in one pixel, so multiplying pixel positions by f
            // names the same spot in either unit, and both passes expect the same pixels.
            const double f = canvas.UnitsPerPixel();
            canvas.Line(QPointF(5 * f, 10 * f), QPointF(50 * f, 10 * f), 1, kRed, 0);
        }
        // Failures are tagged with the enum value of the unit being tried.
        SCOPED_TRACE(int(unit));
        EXPECT_TRUE(IsColour(image, 20, 10, Qt::red));
        // Row 12 stays white. Together with the count of 45 below, this shows that a width of 1
        // paints a single row.
        EXPECT_TRUE(IsColour(image, 20, 12, kWhite));
        EXPECT_TRUE(IsColour(image, 55, 10, kWhite));
        EXPECT_EQ(CountColour(image, Qt::red), 45);  // x 5..49: the end point is not painted
    }
}

TEST(PainterCanvas, MillimetresFollowTheDeviceResolution)
{
    // The image carries its own resolution, so millimetres are mapped through its dots per metre
    // rather than through a screen's resolution.
    QImage image(400, 50, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(11811);  // 300 dots per inch
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    {
        PainterCanvas canvas(image);
        canvas.SetScaleUnit(ScaleUnit::Millimetres);
        // The scale area is the image width in millimetres: 400 dots at 300 dots per inch is 400 *
        // 25.4 / 300 = 33.87 mm.
        EXPECT_NEAR(canvas.ScaleArea().width(), 400 * 25.4 / 300, 0.01);
        // A vertical line at 25.4 mm is one inch in, which is dot 300 at this resolution.
        canvas.Line(QPointF(25.4, 0), QPointF(25.4, 4), 1, kRed, 0);
    }
    // One pixel wide on the screen is 300 / 96 dots here: the line covers column 300.
    EXPECT_TRUE(IsColour(image, 300, 20, Qt::red));
    // Ten dots to the left is well outside the roughly three-dot width of the line, so the line
    // has not spread.
    EXPECT_TRUE(IsColour(image, 290, 20, kWhite));
}

TEST(PainterCanvas, DashesOnlyOnThinLines)
{
    // A row holds the pen width, the dash code passed to Line, and whether gaps are expected along
    // the line.
    struct Row {
        int width;
        int dash;
        bool gaps;
    };
    // Dash codes 1 and 2 break a line of width 1, while a dash code on a line of width 2 or 3
    // still gives a solid line, and code 0 is solid at any width.
    for (const Row r : {Row{1, 0, false}, Row{1, 2, true}, Row{1, 1, true}, Row{2, 2, false}, Row{3, 4, false}}) {
        SCOPED_TRACE(::testing::Message() << r.width << " " << r.dash);
        QImage image = MakePictureImage(QSize(100, 20));
        {
            PainterCanvas canvas(image);
            canvas.Line(QPointF(10, 10), QPointF(90, 10), r.width, kRed, r.dash);
        }
        int painted = 0;
        // Sampling x = 12..87 keeps clear of both ends and gives 76 pixels, all of them red when
        // the line is solid.
        for (int x = 12; x < 88; ++x)
            painted += IsColour(image, x, 10, Qt::red) ? 1 : 0;
        if (r.gaps) {
            // Between 10 and 70 of the 76 pixels means a dash pattern, neither solid nor empty.
            EXPECT_LT(painted, 70);
            EXPECT_GT(painted, 10);
        } else {
            EXPECT_EQ(painted, 76);
        }
    }
}

TEST(PainterCanvas, JoinedLinesKeepTheirOwnColours)
{
    QImage image = MakePictureImage(QSize(100, 20));
    {
        PainterCanvas canvas(image);
        // The second segment starts where the first ends but changes colour, and the third
        // continues it in the same colour, so the colour must still switch at x = 40.
        canvas.Line(QPointF(10, 10), QPointF(40, 10), 1, kRed, 0);
        canvas.Line(QPointF(40, 10), QPointF(70, 10), 1, kBlue, 0);
        canvas.Line(QPointF(70, 10), QPointF(90, 10), 1, kBlue, 0);
    }
    EXPECT_TRUE(IsColour(image, 25, 10, Qt::red));
    EXPECT_TRUE(IsColour(image, 55, 10, Qt::blue));
    EXPECT_TRUE(IsColour(image, 80, 10, Qt::blue));
}

TEST(PainterCanvas, CirclesAndBoxesAreOutlinedAndFilled)
{
    QImage image = MakePictureImage(QSize(60, 30));
    {
        PainterCanvas canvas(image);
        // A circle of radius 8 at (15, 15), outlined in red and filled solid blue, so its top edge
        // is at y = 7.
        canvas.Circle(QPointF(15, 15), 8, kRed, kBlue, kFillSolid);
        // A box from (35, 5) to (55, 25) with a blue outline and a transparent fill, so x = 35 is
        // on its left edge and (45, 15) is inside it.
        canvas.Box(QPointF(35, 5), QPointF(55, 25), kBlue, kRed, kFillTransparent);
    }
    EXPECT_TRUE(IsColour(image, 15, 15, Qt::blue));
    // The test only asks for red above 150, because the circle's edge may be anti-aliased.
    EXPECT_GT(image.pixelColor(15, 7).red(), 150);  // the top of the outline
    EXPECT_TRUE(IsColour(image, 45, 15, kWhite));   // a box without fill stays open
    EXPECT_TRUE(IsColour(image, 35, 15, Qt::blue));
}

TEST(PainterCanvas, PointsThatAreNotFiniteDrawNothingAndHugeOnesAreCut)
{
    QImage image = MakePictureImage(QSize(60, 30));
    {
        PainterCanvas canvas(image);
        // Each of the next four calls has one coordinate that is NaN or infinite, and none of them
        // may paint anything.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        canvas.Line(QPointF(nan, 5), QPointF(20, 5), 1, kRed, 0);
        canvas.Line(QPointF(1, 5), QPointF(20, inf), 1, kRed, 0);
        canvas.Circle(QPointF(10, nan), 3, kRed, kRed, kFillSolid);
        canvas.Text(QPointF(inf, 3), QStringLiteral("x"));
    }
    // The whole 60 by 30 picture is still white.
    EXPECT_EQ(CountColour(image, kWhite), 60 * 30);
    {
        PainterCanvas canvas(image);
        // A horizontal line running far past both edges is cut to the picture, giving exactly the
        // 60 pixels of row 12.
        canvas.Line(QPointF(-1e15, 12), QPointF(1e15, 12), 1, kRed, 0);
    }
    EXPECT_EQ(CountColour(image, Qt::red), 60);
}

TEST(PainterCanvas, VerticalTextRunsUpwardsFromItsPosition)
{
    QImage image = MakePictureImage(QSize(80, 160));
    const QString text = QStringLiteral("Amount");
    // A fixed face at 14 pixels, so that graphtest::Metrics gives measures that match the drawn
    // glyphs.
    QFont font(graphtest::kFixedFace);
    font.setPixelSize(14);
    const QFontMetricsF metrics = graphtest::Metrics(font);
    const QPointF at(20, 130);
    {
        PainterCanvas canvas(image);
        // The last field, true, asks for vertical text.
        canvas.SetFont({font, 0, true});
        canvas.Text(at, text);
    }
    // Every inked pixel lies in the turned text box: x from 20 to 20 + height, y from
    // 130 - width to 130.
    QRect inked;
    // Builds the bounding box of every pixel darker than mid lightness, which includes the darker
    // anti-aliased edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_GE(inked.left(), 20);
    EXPECT_LE(inked.right(), 20 + metrics.height());
    // The extra pixel allows for rounding at the far end of the turned text.
    EXPECT_GE(inked.top(), 130 - metrics.horizontalAdvance(text) - 1);
    EXPECT_LE(inked.bottom(), 130);
    // A box more than twice as tall as it is wide shows that the text runs along y and not along
    // x.
    EXPECT_GT(inked.height(), 2 * inked.width());
}

TEST(PainterCanvas, APainterOfTheCallerDrawsInsideItsArea)
{
    QImage image = MakePictureImage(QSize(100, 100));
    {
        // The caller owns the painter. The canvas draws through it into the 30 by 20 area placed
        // at (40, 50).
        QPainter painter(&image);
        PainterCanvas canvas(painter, QRectF(40, 50, 30, 20));
        // The scale area is the width of the given rectangle, not the image's 100 pixels.
        EXPECT_DOUBLE_EQ(canvas.ScaleArea().width(), 30);
        canvas.Clear();
        // In area coordinates, (0, 0) to (10, 0) lands on image pixels x = 40..49 of row 50. The
        // end point is not painted, which leaves 10 red pixels.
        canvas.Line(QPointF(0, 0), QPointF(10, 0), 1, kRed, 0);
    }
    EXPECT_TRUE(IsColour(image, 45, 50, Qt::red));
    EXPECT_EQ(CountColour(image, Qt::red), 10);
}

TEST(PainterCanvas, PrintsOnPaperInMillimetres)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("page.pdf");
    {
        QPdfWriter pdf(path);
        // At 600 dots per inch on A4 without margins, the device rectangle is the whole sheet, 210
        // mm wide.
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&pdf);
        // The area is the full page in device dots, and the millimetre unit is then derived from
        // the writer's resolution.
        PainterCanvas canvas(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
        canvas.SetScaleUnit(ScaleUnit::Millimetres);
        EXPECT_NEAR(canvas.ScaleArea().width(), 210, 0.5);
        canvas.SetFont({QFont(graphtest::kFixedFace, 12), 0, false});
        // A word placed at 40 mm across and 60 mm down the page.
        canvas.Text(QPointF(40, 60), QStringLiteral("Placed"));
    }
    // The word's box on the page, in points from the top-left corner: 40 mm is 113.4 points.
    QProcess pdftotext;
    // With -bbox, pdftotext writes every word with its box in points as HTML, and "-" sends that
    // HTML to standard output.
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Captures xMin and yMin of the word "Placed" from its tag.
    const QRegularExpressionMatch word =
        QRegularExpression(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Placed<)re").match(html);
    ASSERT_TRUE(word.hasMatch()) << html.toStdString();
    EXPECT_NEAR(word.captured(1).toDouble(), 40 / 25.4 * 72, 1.5);
    // 60 mm is 170.1 points. Matching yMin means the given position is the top edge of the word's
    // box, not its baseline.
    EXPECT_NEAR(word.captured(2).toDouble(), 60 / 25.4 * 72, 1.5);
}

}  // namespace
