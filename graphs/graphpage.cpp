/*
 * Works out where the four boxes of a graph page lie on a sheet and how the page goes onto paper
 * or a canvas. A paper code gives the sheet size from a table in inches or millimetres.
 * LayOutGraphBoxes sets the first positions, and MakeRoomForGrownBoxes shifts boxes when redrawn
 * ones grew. GraphPictureArea and ShownBoxesArea give the extent, PlaceOnPaper fits it to a
 * printable area, and DrawGraphPicture replays each box's recorded drawing at its place.
 */
#include "graphpage.h"

#include "areacanvas.h"
#include "recordingcanvas.h"

#include <algorithm>
#include <vector>

namespace {

struct Paper {
    int Code;
    double Width;  // portrait
    double Height;
    // Twips per unit of Width and Height: inches for Letter and Legal, millimetres for the others.
    double TwipsPerUnit;
};

constexpr Paper kPapers[] = {
    {1, 8.5, 11, kPageTwipsPerInch}, {5, 8.5, 14, kPageTwipsPerInch}, {8, 297, 420, kPageTwipsPerMm},
    {9, 210, 297, kPageTwipsPerMm},  {11, 148, 210, kPageTwipsPerMm}, {12, 257, 364, kPageTwipsPerMm},
    {13, 182, 257, kPageTwipsPerMm},
};

constexpr int kPaperCodes[] = {1, 5, 8, 9, 11, 12, 13};

const Paper* PaperOf(int code)
{
    for (const Paper& paper : kPapers)
        if (paper.Code == code)
            return &paper;
    return nullptr;
}

// Space between the plot and the legend beside it, twips: 2 mm, so that the two stay apart
// when each is rounded to the screen's pixels.
constexpr double kLegendGap = 2 * kPageTwipsPerMm;

}  // namespace

std::span<const int> GraphPaperCodes() { return kPaperCodes; }

bool IsGraphPaper(int code) { return PaperOf(code) != nullptr; }

QSizeF GraphSheetSize(int paperCode, int orientation)
{
    const Paper* paper = PaperOf(paperCode);
    if (paper == nullptr)
        paper = PaperOf(kGraphPaperA4);
    // A4 (code 9) gives 210 × 56.7 = 11907 by 297 × 56.7 = 16839.9 twips; landscape swaps the two.
    const QSizeF portrait(paper->Width * paper->TwipsPerUnit, paper->Height * paper->TwipsPerUnit);
    return orientation == kGraphLandscape ? portrait.transposed() : portrait;
}

void LayOutGraphBoxes(QSizeF sheet, GraphBoxRects& boxes, const GraphBoxShown& shown)
{
    QRectF& plot = boxes[kPlotBox];
    QRectF& title = boxes[kTitleBox];
    QRectF& legend = boxes[kLegendBox];
    QRectF& note = boxes[kNoteBox];
    // The plot and a shown legend beside it are centred together, so that a page laid out on
    // a sheet also fits the sheet's printable area as it stands.
    const double beside = shown[kLegendBox] ? kLegendGap + legend.width() : 0;
    // Example: a sheet 16000 twips wide, a plot 9000 wide and a shown legend 2000 wide give beside
    // = 113.4 + 2000 = 2113.4, so the plot's left edge is at (16000 - 9000 - 2113.4) / 2 = 2443.3.
    plot.moveTopLeft(QPointF((sheet.width() - plot.width() - beside) / 2, (sheet.height() - plot.height()) / 2));
    // The legend is placed whether it is shown or not; only the centring above counts it, and only
    // when it is shown.
    legend.moveTopLeft(QPointF(plot.right() + kLegendGap, plot.top() + (plot.height() - legend.height()) / 2));
    const auto underLegend = [&](QRectF& box, double gap) {
        if (shown[kLegendBox] && box.intersects(legend))
            box.moveTop(legend.bottom() + gap);
    };
    title.moveTopLeft(QPointF(plot.left() + (plot.width() - title.width()) / 2, plot.bottom() + title.height()));
    underLegend(title, title.height() / 2);
    // The note is placed from the title's position after any move under the legend, so it follows
    // the title down.
    note.moveTopLeft(QPointF(title.left(), title.top() + 1.5 * title.height()));
    underLegend(note, title.height() / 2);
}

void MakeRoomForGrownBox(GraphBoxRects& boxes, const GraphBoxShown& shown, int grown, const QRectF& before)
{
    // Every move goes down or right, past a box above or left of the one moved: a chain of
    // moves ends, and this bound only guards against a rounding loop.
    constexpr int kMostMoves = 4 * kGraphBoxCount;
    struct Move {
        int Box;
        QRectF Before;
    };
    // A stack of boxes that still have to make room, each with the rectangle it covered before it
    // moved.
    std::vector<Move> pending{{grown, before}};
    for (int moves = 0; !pending.empty() && moves < kMostMoves; ++moves) {
        const Move move = pending.back();
        pending.pop_back();
        if (move.Box < 0 || move.Box >= kGraphBoxCount || !shown[std::size_t(move.Box)])
            continue;
        const QRectF after = boxes[std::size_t(move.Box)];
        for (int other = 0; other < kGraphBoxCount; ++other) {
            QRectF& box = boxes[std::size_t(other)];
            // Boxes that do not meet the new rectangle are skipped, and so are boxes that already
            // overlapped the old one, which keep that overlap.
            if (other == move.Box || !shown[std::size_t(other)] || !box.intersects(after)
                || box.intersects(move.Before))
                continue;
            const bool below = box.top() >= move.Before.bottom();
            const bool right = box.left() >= move.Before.right();
            const double down = after.bottom() - move.Before.bottom();
            const double across = after.right() - move.Before.right();
            if (!below && !right)
                continue;
            const QRectF was = box;
            // Example: a box lying both below and right of one whose bottom moved 300 and whose
            // right edge moved 500 goes down 300, the shorter way. A box lying only below always
            // goes down.
            if (below && (!right || down <= across))
                box.translate(0, down);
            else
                box.translate(across, 0);
            // The moved box may now cover others, so it makes room in turn.
            pending.push_back({other, was});
        }
    }
}

void MakeRoomForGrownBoxes(GraphBoxRects& boxes, const GraphBoxShown& shown, const GraphBoxSizes& before)
{
    // Sizes kept in single precision come back a hair apart: that is no growth.
    constexpr double kGrowth = 0.01;
    for (int box = 0; box < kGraphBoxCount; ++box) {
        const QSizeF now = boxes[std::size_t(box)].size();
        const QSizeF was = before[std::size_t(box)];
        // An empty earlier size counts as growth. The box then grows from an empty rectangle at
        // its corner, which meets nothing, so every box it covers now counts as newly covered.
        const bool grew = was.isEmpty() || now.width() > was.width() + kGrowth || now.height() > was.height() + kGrowth;
        if (shown[std::size_t(box)] && grew)
            MakeRoomForGrownBox(boxes, shown, box,
                                QRectF(boxes[std::size_t(box)].topLeft(), was.isEmpty() ? QSizeF(0, 0) : was));
    }
}

QRectF GraphPictureArea(QSizeF sheet, const GraphBoxRects& boxes)
{
    double left = sheet.width();
    double top = sheet.height();
    // Right and bottom start at the plot's far edges, at least 0. Left and top start at the
    // sheet's far edges, so they can never end past them.
    double right = std::max(0.0, boxes[kPlotBox].left() + boxes[kPlotBox].width());
    double bottom = std::max(0.0, boxes[kPlotBox].top() + boxes[kPlotBox].height());
    for (const QRectF& box : boxes) {
        left = std::min(left, box.left());
        top = std::min(top, box.top());
        right = std::max(right, box.left() + box.width());
        bottom = std::max(bottom, box.top() + box.height());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF ShownBoxesArea(std::span<const GraphPageBox, kGraphBoxCount> boxes)
{
    QRectF area;
    for (const GraphPageBox& box : boxes)
        if (box.Shown && box.Drawing != nullptr)
            area = area.isNull() ? box.Rect : area.united(box.Rect);
    return area;
}

PaperPlacement PlaceOnPaper(const QRectF& area, QSizeF printable)
{
    const bool fitsWhereItStands = area.left() >= 0 && area.top() >= 0 && area.right() <= printable.width()
                                   && area.bottom() <= printable.height();
    if (fitsWhereItStands)
        return {area.topLeft(), 1.0};
    double scale = 1;
    // Example: an area 20000 by 10000 on a printable area 15000 by 12000 gets scale 0.75, prints
    // at 15000 by 7500, and its corner sits at (0, 2250).
    if (area.width() > printable.width())
        scale = std::min(scale, printable.width() / area.width());
    if (area.height() > printable.height())
        scale = std::min(scale, printable.height() / area.height());
    const QSizeF printed = area.size() * scale;
    return {QPointF((printable.width() - printed.width()) / 2, (printable.height() - printed.height()) / 2), scale};
}

void DrawGraphPicture(Canvas& canvas, QPointF origin, std::span<const GraphPageBox, kGraphBoxCount> boxes)
{
    canvas.Clear();
    // The factor from sheet twips to the canvas unit: the canvas unit's units per inch over 1440.
    const double scale = UnitsPerInch(canvas.Unit()) / kPageTwipsPerInch;
    for (const GraphPageBox& box : boxes) {
        if (!box.Shown || box.Drawing == nullptr)
            continue;
        const QRectF rect((box.Rect.topLeft() - origin) * scale, box.Rect.size() * scale);
        // Each box replays into an area of the canvas at its rectangle, so its drawing's
        // coordinates start from the box's corner.
        AreaCanvas area(canvas, rect);
        box.Drawing->Replay(area);
    }
}
