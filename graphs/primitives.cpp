/*
 * Each helper checks its coordinates for finite values before calling the canvas, so a NaN or
 * infinite point from a degenerate scale draws nothing. The font helpers build the graph item's
 * font and set it on the canvas either upright or rotated.
 */
#include "primitives.h"

#include "typeface.h"

#include "modelstate.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace

// A value of 0 or below has no logarithm and maps to kLogFloor: 1000 gives 3, while 0 and -5 give
// -8.
double SafeLog10(double value) { return value > 0 ? std::log(value) / std::log(10.0) : kLogFloor; }

double SmallestPositive(double a, double b)
{
    // Written as !(a > 0) so that a NaN `a` also falls back to `b`: a=0, b=2 gives 2; a=3, b=2
    // gives 2; a=3, b=-1 gives 3.
    if (!(a > 0))
        return b > 0 ? b : 0.0;
    return b > 0 && b < a ? b : a;
}

void DrawStyledLine(Canvas& canvas, double x1, double y1, double x2, double y2, int width, qint32 color, int dash)
{
    if (width == 0 || !Finite(x1, y1) || !Finite(x2, y2))
        return;
    canvas.Line(QPointF(x1, y1), QPointF(x2, y2), width, color, dash);
}

void DrawCircleMarker(Canvas& canvas, double x, double y, double radius, qint32 outline, qint32 fill, qint32 fillStyle)
{
    if (radius == 0 || !Finite(x, y) || !std::isfinite(radius))
        return;
    canvas.Circle(QPointF(x, y), radius, outline, fill, qint16(fillStyle));
}

void ApplyItemFont(Canvas& canvas, const GraphItem& item) { canvas.SetFont({ItemFont(item), item.FontColor, false}); }

int VerticalFontHeight(int fontSize, int dotsPerInch)
{
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return int(std::nearbyint(double(fontSize * dotsPerInch) / 72.0));
}

void SelectVerticalFont(Canvas& canvas, const GraphItem& item)
{
    QFont font = ItemFont(item);
    // The resolution is rounded before the height is worked out, and the height is kept at least 1
    // because a zero size or resolution would round to 0.
    font.setPixelSize(std::max(1, VerticalFontHeight(item.FontSize, int(std::lround(canvas.DotsPerInch())))));
    canvas.SetFont({font, item.FontColor, true});
}

void DrawTextAt(Canvas& canvas, double x, double y, const QString& text)
{
    if (Finite(x, y))
        canvas.Text(QPointF(x, y), text);
}
