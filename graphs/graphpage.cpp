#include "graphpage.h"

#include "areacanvas.h"
#include "recordingcanvas.h"

#include <algorithm>

namespace {

struct Paper {
    int Code;
    double Width;  // portrait
    double Height;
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

}  // namespace

std::span<const int> GraphPaperCodes() { return kPaperCodes; }

bool IsGraphPaper(int code) { return PaperOf(code) != nullptr; }

QSizeF GraphSheetSize(int paperCode, int orientation)
{
    const Paper* paper = PaperOf(paperCode);
    if (paper == nullptr)
        paper = PaperOf(kGraphPaperA4);
    const QSizeF portrait(paper->Width * paper->TwipsPerUnit, paper->Height * paper->TwipsPerUnit);
    return orientation == kGraphLandscape ? portrait.transposed() : portrait;
}

void LayOutGraphBoxes(QSizeF sheet, GraphBoxRects& boxes)
{
    QRectF& plot = boxes[kPlotBox];
    QRectF& title = boxes[kTitleBox];
    QRectF& legend = boxes[kLegendBox];
    QRectF& note = boxes[kNoteBox];
    plot.moveTopLeft(QPointF((sheet.width() - plot.width()) / 2, (sheet.height() - plot.height()) / 2));
    title.moveTopLeft(
        QPointF(plot.left() + (plot.width() - title.width()) / 2, plot.top() + plot.height() + title.height()));
    legend.moveTopLeft(
        QPointF(plot.left() + plot.width() - legend.width(), plot.top() + (plot.height() - legend.height()) / 2));
    note.moveTopLeft(QPointF(title.left(), title.top() + 1.5 * title.height()));
}

QRectF GraphPictureArea(QSizeF sheet, const GraphBoxRects& boxes)
{
    double left = sheet.width();
    double top = sheet.height();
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
    const double scale = UnitsPerInch(canvas.Unit()) / kPageTwipsPerInch;
    for (const GraphPageBox& box : boxes) {
        if (!box.Shown || box.Drawing == nullptr)
            continue;
        const QRectF rect((box.Rect.topLeft() - origin) * scale, box.Rect.size() * scale);
        AreaCanvas area(canvas, rect);
        box.Drawing->Replay(area);
    }
}
