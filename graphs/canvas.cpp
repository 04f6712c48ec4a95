/*
 * Supplies the unit conversions shared by every Canvas, and a segment clipper. UnitsPerInch feeds
 * DeviceScale, which turns device sizes and font metrics into the current scale unit.
 */
#include "canvas.h"

#include <QFontMetricsF>

#include <algorithm>

double UnitsPerInch(ScaleUnit unit)
{
    switch (unit) {
    case ScaleUnit::Twips:
        return 1440.0;
    case ScaleUnit::Millimetres:
        return 25.4;
    case ScaleUnit::Pixels:
        break;
    }
    // Pixels, and any value outside the enum, count 96 per inch, so UnitsPerPixel gives 1 for
    // pixels and 1440 / 96 = 15 for twips.
    return 96.0;
}

bool ClipSegment(const QRectF& rect, QPointF& a, QPointF& b)
{
    // Liang-Barsky: the segment is a + t (b - a), 0 <= t <= 1; each edge narrows t.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is kept whole when it lies on the inner side (q >= 0)
        // and dropped otherwise.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // With a negative p the segment enters across this edge, so t can only raise the start;
        // with a positive p it can only lower the end.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed from the unclipped start. For example, a = (-5, 0) and b = (5, 0) in
    // a 0..10 box give t0 = 0.5, so a becomes (0, 0) and b stays where it is.
    const QPointF start = a;
    if (t1 < 1.0)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0.0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

Canvas::Canvas(QSizeF deviceSize, double dotsPerInch) : m_deviceSize(deviceSize), m_dotsPerInch(dotsPerInch) {}

Canvas::~Canvas() = default;

QRectF Canvas::ScaleArea() const
{
    const double scale = DeviceScale();
    return QRectF(0, 0, m_deviceSize.width() / scale, m_deviceSize.height() / scale);
}

double Canvas::UnitsPerPixel() const { return UnitsPerInch(m_unit) / 96.0; }

double Canvas::TextWidth(const QString& text) const
{
    return QFontMetricsF(m_font.Font, MetricsDevice()).horizontalAdvance(text) / DeviceScale();
}

double Canvas::TextHeight(const QString&) const
{
    return QFontMetricsF(m_font.Font, MetricsDevice()).height() / DeviceScale();
}
