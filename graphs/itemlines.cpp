/*
 * Draws series lines and plot markers of a GraphItem on a Canvas through the shared drawing
 * primitives. DrawItemLine turns the record's 1-based line style into the 0-based dash code of
 * DrawStyledLine. DrawMarker converts the pixel size into the canvas' units and draws circles and
 * squares as single primitives. It builds the triangles and the diamond from vertical fill lines
 * with an outline drawn over them.
 */
#include "itemlines.h"

#include "primitives.h"

#include "modelstate.h"

#include <cmath>

namespace {

// Fill steps of the hand-filled shapes: two vertical lines per step from the centre line out.
constexpr int kFillSteps = 20;

// One edge of a marker shape: a solid line one pixel wide in the fore colour.
void Outline(Canvas& canvas, QPointF a, QPointF b, qint32 color)
{
    DrawStyledLine(canvas, a.x(), a.y(), b.x(), b.y(), 1, color, 0);
}

}  // namespace

void DrawItemLine(Canvas& canvas, double x1, double y1, double x2, double y2, const GraphItem& item)
{
    if (item.LineWidth == 0)
        return;
    // LineStyle 1 gives dash code 0 (solid), 2 gives 1, and so on up to 5, which gives 4. A style
    // of 0 or below is also drawn solid.
    DrawStyledLine(canvas, x1, y1, x2, y2, item.LineWidth, item.LineColor, item.LineStyle > 0 ? item.LineStyle - 1 : 0);
}

void DrawMarker(Canvas& canvas, double x, double y, const GraphItem& item)
{
    if (item.MarkerSize == 0)
        return;
    const qint32 fore = item.MarkerForeColor;
    const qint32 fill = item.MarkerBackColor;
    // Size in canvas units. On a canvas in twips at 15 twips a pixel, a MarkerSize of 4 gives 60.
    const double s = item.MarkerSize * canvas.UnitsPerPixel();
    // Half sizes of the straight-edged shapes are whole units, halves going to the even one.
    const double r = std::nearbyint(s);
    // h is half the height of an equilateral triangle of side 2r. For r = 4, h is about 3.46, so a
    // triangle is 8 across and about 6.93 high.
    const double h = r * std::sqrt(3.0) / 2.0;
    const int style = item.MarkerStyle;
    if (style == kMarkerCircle) {
        // The circle takes the unrounded size s as its radius.
        DrawCircleMarker(canvas, x, y, s, fore, fill, kFillSolid);
        return;
    }
    if (style == kMarkerSquare) {
        canvas.Box(QPointF(x - r, y - r), QPointF(x + r, y + r), fore, fill, kFillSolid);
        return;
    }
    if (style < kMarkerTriangle || style > kMarkerDiamond)
        return;
    // Step k draws a vertical line on each side of x at the distance d = r·k/20, from the flat
    // side or the centre out to the slanted edge. At k = 0 both lines fall on the centre line.
    for (int k = 0; k <= kFillSteps; ++k) {
        const double d = r * k / kFillSteps;
        double from = 0;
        double to = 0;
        if (style == kMarkerTriangle) {
            from = y + h;
            // The top end moves evenly from the apex (y - h) at the centre to the base (y + h) at
            // the corner, so every line ends on the slanted edge.
            to = ((kFillSteps - k) * (y - h) + k * (y + h)) / kFillSteps;
        } else if (style == kMarkerInvertedTriangle) {
            from = y - h;
            to = ((kFillSteps - k) * (y + h) + k * (y - h)) / kFillSteps;
        } else {
            // Diamond: the two ends move from the top and bottom corners at the centre to y at the
            // side corners.
            from = ((kFillSteps - k) * (y - r) + k * y) / kFillSteps;
            to = ((kFillSteps - k) * (y + r) + k * y) / kFillSteps;
        }
        DrawStyledLine(canvas, x + d, from, x + d, to, 1, fill, 0);
        DrawStyledLine(canvas, x - d, from, x - d, to, 1, fill, 0);
    }
    // The outline comes after the fill so the fill lines do not cover it.
    if (style == kMarkerTriangle) {
        const QPointF apex(x, y - h), left(x - r, y + h), right(x + r, y + h);
        Outline(canvas, apex, left, fore);
        Outline(canvas, left, right, fore);
        Outline(canvas, right, apex, fore);
    } else if (style == kMarkerInvertedTriangle) {
        const QPointF topLeft(x - r, y - h), apex(x, y + h), topRight(x + r, y - h);
        Outline(canvas, topLeft, apex, fore);
        Outline(canvas, apex, topRight, fore);
        Outline(canvas, topRight, topLeft, fore);
    } else {
        const QPointF top(x, y - r), left(x - r, y), bottom(x, y + r), right(x + r, y);
        Outline(canvas, top, left, fore);
        Outline(canvas, left, bottom, fore);
        Outline(canvas, bottom, right, fore);
        Outline(canvas, right, top, fore);
    }
}
