// The graph page: sheet sizes of the seven papers in both orientations, the automatic layout of
// the four boxes, the area the page picture spans and the picture drawn onto canvases of any
// unit.
#include "graphpage.h"

#include "paintercanvas.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kTolerance = 1e-6;

TEST(GraphSheetSize, SevenPapersInTwipsAtTheirOwnUnits)
{
    struct Row {
        int code, orientation;
        double width, height;
    };
    const Row rows[] = {
        {9, 1, 210 * 56.7, 297 * 56.7},
        {9, 2, 297 * 56.7, 210 * 56.7},
        {1, 1, 8.5 * 1440, 11 * 1440},
        {1, 2, 11 * 1440, 8.5 * 1440},
        {5, 1, 8.5 * 1440, 14 * 1440},
        {8, 1, 297 * 56.7, 420 * 56.7},
        {11, 1, 148 * 56.7, 210 * 56.7},
        {12, 1, 257 * 56.7, 364 * 56.7},
        {13, 2, 257 * 56.7, 182 * 56.7},
        // A printer's own paper code has no sheet of its own: A4.
        {0, 1, 210 * 56.7, 297 * 56.7},
        {70, 2, 297 * 56.7, 210 * 56.7},
        {9, 0, 210 * 56.7, 297 * 56.7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "paper " << r.code << " orientation " << r.orientation);
        const QSizeF sheet = GraphSheetSize(r.code, r.orientation);
        EXPECT_NEAR(sheet.width(), r.width, kTolerance);
        EXPECT_NEAR(sheet.height(), r.height, kTolerance);
    }
    EXPECT_EQ(std::vector<int>(GraphPaperCodes().begin(), GraphPaperCodes().end()),
              (std::vector<int>{1, 5, 8, 9, 11, 12, 13}));
    EXPECT_FALSE(IsGraphPaper(0));
    EXPECT_TRUE(IsGraphPaper(13));
}

// The shown boxes of `boxes` that overlap, as "title/note" pairs; empty when all lie apart.
std::string Overlaps(const GraphBoxRects& boxes, const GraphBoxShown& shown = kAllGraphBoxesShown)
{
    const char* const names[kGraphBoxCount] = {"plot", "title", "legend", "note"};
    std::string overlaps;
    for (int i = 0; i < kGraphBoxCount; ++i)
        for (int j = i + 1; j < kGraphBoxCount; ++j)
            if (shown[std::size_t(i)] && shown[std::size_t(j)]
                && boxes[std::size_t(i)].intersects(boxes[std::size_t(j)]))
                overlaps += std::string(names[i]) + "/" + names[j] + " ";
    return overlaps;
}

TEST(LayOutGraphBoxes, PlotCentredLegendBesideItTitleUnderItNoteUnderTheTitle)
{
    const QSizeF sheet = GraphSheetSize(9, 1);
    GraphBoxRects boxes;
    boxes[kPlotBox].setSize(QSizeF(6804, 5103));
    boxes[kTitleBox] = QRectF(-500, 99, 3000, 240);
    boxes[kLegendBox].setSize(QSizeF(1500, 445));
    boxes[kNoteBox].setSize(QSizeF(2000, 600));
    LayOutGraphBoxes(sheet, boxes);
    // The plot and the legend beside it centred together.
    const QRectF& plot = boxes[kPlotBox];
    EXPECT_NEAR(plot.left(), (11907 - 6804 - 2 * 56.7 - 1500) / 2.0, kTolerance);
    EXPECT_NEAR(plot.top(), (297 * 56.7 - 5103) / 2, kTolerance);
    EXPECT_EQ(plot.size(), QSizeF(6804, 5103));
    // One title height of space under the plot.
    EXPECT_NEAR(boxes[kTitleBox].left(), plot.left() + (6804 - 3000) / 2.0, kTolerance);
    EXPECT_NEAR(boxes[kTitleBox].top(), plot.bottom() + 240, kTolerance);
    // The legend 2 mm beside the plot, over none of its curves.
    EXPECT_NEAR(boxes[kLegendBox].left(), plot.right() + 2 * 56.7, kTolerance);
    EXPECT_NEAR(boxes[kLegendBox].center().y(), plot.center().y(), kTolerance);
    EXPECT_NEAR(boxes[kNoteBox].left(), boxes[kTitleBox].left(), kTolerance);
    EXPECT_NEAR(boxes[kNoteBox].top(), boxes[kTitleBox].top() + 1.5 * 240, kTolerance);
    EXPECT_EQ(boxes[kNoteBox].size(), QSizeF(2000, 600));
    EXPECT_EQ(Overlaps(boxes), "");
    // Without its legend the plot alone is centred.
    LayOutGraphBoxes(sheet, boxes, {true, true, false, true});
    EXPECT_NEAR(plot.left(), (11907 - 6804) / 2.0, kTolerance);
}

TEST(LayOutGraphBoxes, TitlesOfOneToFiveLinesAndALegendTallerThanThePlotLeaveEveryBoxApart)
{
    const QSizeF sheet = GraphSheetSize(9, 2);
    struct Row {
        const char* what;
        double titleWidth;
        int titleLines;
        double legendHeight;
        bool legendShown;
        double titleTop;  // below the plot's bottom
    };
    constexpr double kLine = 270;
    const Row rows[] = {
        {"one line", 3000, 1, 445, true, kLine},
        {"three lines", 3000, 3, 445, true, 3 * kLine},
        {"five lines", 3000, 5, 445, true, 5 * kLine},
        // A title wider than the plot under a legend that reaches below it: under the legend.
        {"wide title, tall legend", 9000, 2, 7000, true, (7000 - 5103) / 2.0 + kLine},
        // A hidden legend keeps no box away.
        {"wide title, tall hidden legend", 9000, 2, 7000, false, 2 * kLine},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GraphBoxRects boxes;
        boxes[kPlotBox].setSize(QSizeF(6804, 5103));
        boxes[kTitleBox].setSize(QSizeF(r.titleWidth, r.titleLines * kLine));
        boxes[kLegendBox].setSize(QSizeF(1500, r.legendHeight));
        boxes[kNoteBox].setSize(QSizeF(8000, 2400));
        const GraphBoxShown shown = {true, true, r.legendShown, true};
        LayOutGraphBoxes(sheet, boxes, shown);
        EXPECT_EQ(Overlaps(boxes, shown), "");
        EXPECT_NEAR(boxes[kTitleBox].top() - boxes[kPlotBox].bottom(), r.titleTop, kTolerance);
        EXPECT_GE(boxes[kNoteBox].top(), boxes[kTitleBox].bottom() + kLine / 2 - kTolerance);
    }
}

TEST(MakeRoomForGrownBox, WhatTheGrownBoxWouldCoverMovesAndNothingElse)
{
    // A page as laid out: a one-line title under the plot and the note 120 twips under it.
    const GraphBoxRects page = {QRectF(2000, 2000, 6000, 4000), QRectF(3000, 6240, 2000, 240),
                                QRectF(8000, 3700, 1500, 600), QRectF(3000, 6600, 2500, 900)};
    const QRectF oneLine = page[kTitleBox];
    struct Row {
        const char* what;
        QRectF title;  // the grown title
        QRectF legend;
        QRectF note;
        GraphBoxShown shown;
        QRectF legendAfter;
        QRectF noteAfter;
    };
    const QRectF threeLines(3000, 6240, 2200, 720);
    const Row rows[] = {
        // Down by what the title's bottom moved: 120 twips under it, as before.
        {"three lines push the note down", threeLines, page[kLegendBox], page[kNoteBox], kAllGraphBoxesShown,
         page[kLegendBox], QRectF(3000, 7080, 2500, 900)},
        // Dragged away, out of reach of the title: they stay where they were put.
        {"boxes dragged away stay", threeLines, QRectF(500, 500, 1500, 600), QRectF(9000, 6300, 2500, 900),
         kAllGraphBoxesShown, QRectF(500, 500, 1500, 600), QRectF(9000, 6300, 2500, 900)},
        // Right of the title and reached sooner across than down.
        {"a box beside the title moves right", QRectF(3000, 6240, 3000, 1500), page[kLegendBox],
         QRectF(5500, 6300, 2500, 900), kAllGraphBoxesShown, page[kLegendBox], QRectF(6500, 6300, 2500, 900)},
        // Put over the title by the user: it stays over it.
        {"a box put over the title stays", threeLines, page[kLegendBox], QRectF(3500, 6300, 2500, 900),
         kAllGraphBoxesShown, page[kLegendBox], QRectF(3500, 6300, 2500, 900)},
        // The note moved makes room in turn for the legend dragged just under it.
        {"a moved box makes room in turn", threeLines, QRectF(3200, 7600, 1500, 600), page[kNoteBox],
         kAllGraphBoxesShown, QRectF(3200, 8080, 1500, 600), QRectF(3000, 7080, 2500, 900)},
        // A hidden note neither moves nor pushes the legend under it.
        {"a hidden box stays",
         threeLines,
         QRectF(3200, 7600, 1500, 600),
         page[kNoteBox],
         {true, true, true, false},
         QRectF(3200, 7600, 1500, 600),
         page[kNoteBox]},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GraphBoxRects boxes = {page[kPlotBox], r.title, r.legend, r.note};
        MakeRoomForGrownBox(boxes, r.shown, kTitleBox, oneLine);
        EXPECT_EQ(boxes[kPlotBox], page[kPlotBox]);
        EXPECT_EQ(boxes[kTitleBox], r.title);
        EXPECT_EQ(boxes[kLegendBox], r.legendAfter);
        EXPECT_EQ(boxes[kNoteBox], r.noteAfter);
    }
}

TEST(MakeRoomForGrownBoxes, EachBoxThatGrewOrAppearedMakesRoomFromItsCorner)
{
    const GraphBoxRects page = {QRectF(2000, 2000, 6000, 4000), QRectF(3000, 6240, 2000, 240),
                                QRectF(8000, 3700, 1500, 600), QRectF(3000, 6600, 2500, 900)};
    // The title grew to three lines; the legend, dragged beside the note, grew where it lies.
    GraphBoxRects boxes = page;
    boxes[kTitleBox].setSize(QSizeF(2200, 720));
    boxes[kLegendBox] = QRectF(6000, 6700, 1500, 300);
    const GraphBoxSizes before = {page[kPlotBox].size(), page[kTitleBox].size(), QSizeF(1500, 200),
                                  page[kNoteBox].size()};
    MakeRoomForGrownBoxes(boxes, kAllGraphBoxesShown, before);
    EXPECT_EQ(boxes[kNoteBox], QRectF(3000, 7080, 2500, 900));
    // The legend covers nothing it did not cover before: it stays.
    EXPECT_EQ(boxes[kLegendBox], QRectF(6000, 6700, 1500, 300));
    EXPECT_EQ(Overlaps(boxes), "");

    // A note shown anew over the legend pushes the legend away from its corner.
    boxes = page;
    boxes[kLegendBox] = QRectF(4000, 6900, 1500, 300);
    const GraphBoxSizes hiddenNote = {page[kPlotBox].size(), page[kTitleBox].size(), page[kLegendBox].size(), QSizeF()};
    MakeRoomForGrownBoxes(boxes, kAllGraphBoxesShown, hiddenNote);
    EXPECT_EQ(boxes[kLegendBox], QRectF(4000, 6900 + 900, 1500, 300));
    EXPECT_EQ(Overlaps(boxes), "");
    // A box of the same size as before moves nothing, even over another.
    boxes = page;
    boxes[kLegendBox] = QRectF(4000, 6900, 1500, 600);
    MakeRoomForGrownBoxes(
        boxes, kAllGraphBoxesShown,
        {page[kPlotBox].size(), page[kTitleBox].size(), page[kLegendBox].size(), page[kNoteBox].size()});
    EXPECT_EQ(boxes[kLegendBox], QRectF(4000, 6900, 1500, 600));
}

TEST(GraphPictureArea, TheBoundingRectangleOfTheFourBoxesShownOrNot)
{
    const QSizeF sheet(11907, 16840);
    GraphBoxRects boxes = {QRectF(2000, 3000, 6000, 4000), QRectF(3000, 7500, 2000, 300), QRectF(6500, 4000, 1500, 600),
                           QRectF(1500, 8000, 2500, 900)};
    // The note lies furthest left and lowest, the plot highest and furthest right.
    EXPECT_EQ(GraphPictureArea(sheet, boxes), QRectF(QPointF(1500, 3000), QPointF(8000, 8900)));
    // A legend dragged above the plot sets the top.
    boxes[kLegendBox].moveTop(1000);
    EXPECT_EQ(GraphPictureArea(sheet, boxes).top(), 1000);
    // Boxes off the far edges of the sheet: the area starts no later than the sheet's far edges.
    const GraphBoxRects off = {QRectF(20000, 20000, 100, 100), QRectF(20000, 20000, 10, 10),
                               QRectF(20000, 20000, 10, 10), QRectF(20000, 20000, 10, 10)};
    EXPECT_EQ(GraphPictureArea(sheet, off), QRectF(QPointF(11907, 16840), QPointF(20100, 20100)));
}

TEST(ShownBoxesArea, TheBoxesPrintedAndNoOther)
{
    RecordingCanvas drawing;
    const std::array<GraphPageBox, kGraphBoxCount> boxes = {
        GraphPageBox{QRectF(2000, 3000, 6000, 4000), true, &drawing},
        GraphPageBox{QRectF(3000, 7500, 2000, 300), true, &drawing},
        GraphPageBox{QRectF(500, 500, 1500, 600), false, &drawing},   // hidden legend
        GraphPageBox{QRectF(1500, 8000, 2500, 900), true, nullptr}};  // note never drawn
    EXPECT_EQ(ShownBoxesArea(boxes), QRectF(QPointF(2000, 3000), QPointF(8000, 7800)));
    EXPECT_TRUE(ShownBoxesArea(std::array<GraphPageBox, kGraphBoxCount>{}).isNull());
}

TEST(PlaceOnPaper, WhereItStandsWhenItFitsElseCentredAndReducedToFit)
{
    // A4 across less a 6 mm border at 1440 / 25.4 twips per mm: 285 x 198 mm.
    const QSizeF across(16157, 11225);
    struct Row {
        const char* name;
        QRectF area;
        QPointF corner;
        double scale;
    };
    const Row rows[] = {
        {"on the paper", {2551, 5868, 6804, 5103}, {2551, 5868}, 1},
        {"touching the far corner", {9157, 6225, 7000, 5000}, {9157, 6225}, 1},
        // Below the paper's bottom (an upright layout): centred, kept at its size.
        {"too low", {2551, 9000, 6804, 5103}, {(16157 - 6804) / 2.0, (11225 - 5103) / 2.0}, 1},
        // Dragged left of the sheet's edge: centred.
        {"left of the sheet", {-100, 100, 1000, 1000}, {(16157 - 1000) / 2.0, (11225 - 1000) / 2.0}, 1},
        // Twice as high as the paper and as wide: halved, then centred across.
        {"too high", {0, 0, 16157, 22450}, {16157 / 4.0, 0}, 0.5},
        // Wider than the paper by a third and lower than it: reduced by the width.
        {"too wide", {0, 0, 21543, 6000}, {0, (11225 - 6000 * 0.75) / 2}, 0.75},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PaperPlacement placed = PlaceOnPaper(r.area, across);
        EXPECT_NEAR(placed.Scale, r.scale, 1e-4);
        EXPECT_NEAR(placed.Corner.x(), r.corner.x(), 1);
        EXPECT_NEAR(placed.Corner.y(), r.corner.y(), 1);
        // Nothing of it lies off the paper.
        const QRectF printed(placed.Corner, r.area.size() * placed.Scale);
        EXPECT_TRUE(QRectF(QPointF(0, 0), across).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(printed));
    }
}

// A box drawn in pixels: a line from its top-left corner 10 pixels right, and a text.
void DrawBox(RecordingCanvas& drawing)
{
    drawing.Clear();
    drawing.Line(QPointF(0, 0), QPointF(10, 0), 1, 0x0000FF, 0);
    drawing.SetFont({QFont(QStringLiteral("DejaVu Sans"), 9), 0, false});
    drawing.Text(QPointF(2, 3), QStringLiteral("box"));
}

TEST(DrawGraphPicture, ShownBoxesLandAtTheirPlacesRelativeToTheOriginInAnyUnit)
{
    RecordingCanvas plot(QSizeF(100, 50)), legend(QSizeF(100, 50));
    DrawBox(plot);
    DrawBox(legend);
    const std::array<GraphPageBox, kGraphBoxCount> boxes = {
        GraphPageBox{QRectF(1500, 3000, 1500, 750), true, &plot}, GraphPageBox{QRectF(1500, 4000, 0, 0), true, nullptr},
        GraphPageBox{QRectF(2700, 3300, 1500, 750), false, &legend}, GraphPageBox{}};
    RecordingCanvas page(QSizeF(400, 300));
    page.SetScaleUnit(ScaleUnit::Twips);
    DrawGraphPicture(page, QPointF(1500, 3000), boxes);
    // The page is cleared, the plot box filled white and drawn; the hidden legend leaves its
    // area blank.
    EXPECT_EQ(page.Clears(), 1);
    ASSERT_EQ(page.Boxes().size(), 1u);
    EXPECT_EQ(page.Boxes()[0].Corner1, QPointF(0, 0));
    EXPECT_EQ(page.Boxes()[0].Corner2, QPointF(1500, 750));
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].From, QPointF(0, 0));
    EXPECT_EQ(page.Lines()[0].To, QPointF(150, 0));  // 10 pixels: 150 twips
    EXPECT_EQ(page.Lines()[0].Unit, ScaleUnit::Twips);
    ASSERT_EQ(page.Texts().size(), 1u);
    EXPECT_EQ(page.Texts()[0].TopLeft, QPointF(30, 45));

    // The same page in millimetres: 56.7 twips are not a millimetre here, 1440 / 25.4 are.
    RecordingCanvas paper(QSizeF(400, 300));
    paper.SetScaleUnit(ScaleUnit::Millimetres);
    DrawGraphPicture(paper, QPointF(0, 0), boxes);
    ASSERT_EQ(paper.Lines().size(), 1u);
    EXPECT_NEAR(paper.Lines()[0].From.x(), 1500 * 25.4 / 1440, kTolerance);
    EXPECT_NEAR(paper.Lines()[0].To.x(), 1650 * 25.4 / 1440, kTolerance);
    EXPECT_NEAR(paper.Lines()[0].From.y(), 3000 * 25.4 / 1440, kTolerance);
}

TEST(DrawGraphPicture, APaintedPageShowsTheBoxAtItsPixels)
{
    RecordingCanvas plot(QSizeF(100, 50));
    DrawBox(plot);
    const std::array<GraphPageBox, kGraphBoxCount> boxes = {GraphPageBox{QRectF(300, 150, 1500, 750), true, &plot},
                                                            GraphPageBox{}, GraphPageBox{}, GraphPageBox{}};
    QImage image = MakePictureImage(QSize(120, 60));
    {
        PainterCanvas canvas(image);
        canvas.SetScaleUnit(ScaleUnit::Twips);
        DrawGraphPicture(canvas, QPointF(0, 0), boxes);
    }
    // The box starts 20 pixels right and 10 down; its line runs 10 pixels along its top row.
    EXPECT_EQ(image.pixelColor(25, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(35, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::white));
}

}  // namespace
