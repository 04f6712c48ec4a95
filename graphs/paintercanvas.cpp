/*
 * Implements the Canvas primitives on a QPainter. Canvas points are mapped into device coordinates
 * through the area's top-left corner and DeviceScale. Consecutive Line calls with the same width,
 * colour and dash that join end to start are gathered in m_path and painted at once by Flush.
 * Circle, Box, Text, Clear and the destructor deal with that path first, so shapes keep the order
 * they were drawn in. Pen widths are given in screen pixels and scaled to the device by
 * DotsPerInch/96.
 */
#include "paintercanvas.h"

#include "colorcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// 96 logical pixels per inch in dots per metre, the unit QImage keeps its resolution in.
constexpr int kDotsPerMetreAt96 = 3780;

// A point with an infinite or NaN coordinate is never painted.
bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Dash codes 1 to 4; 0 and any other code paint a solid line.
Qt::PenStyle DashPattern(int dash)
{
    switch (dash) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Fill styles 2 to 7 are hatch patterns. Any code other than these and kFillSolid leaves the shape
// unfilled.
Qt::BrushStyle FillPattern(int fillStyle)
{
    switch (fillStyle) {
    case kFillSolid:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

}  // namespace

QImage MakePictureImage(QSize size, qreal devicePixelRatio)
{
    // A ratio of 0 or below counts as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up to whole device pixels and never below one: 100 × 50 logical pixels at ratio 1.5
    // give 150 × 75.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * ratio))),
                       std::max(1, int(std::ceil(size.height() * ratio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(kDotsPerMetreAt96);
    image.setDotsPerMeterY(kDotsPerMetreAt96);
    image.fill(ColorFromCode(kPictureBackground));
    return image;
}

// The canvas size is the device's size in logical pixels: 300 × 200 device pixels at ratio 2 give
// 150 × 100. m_painter can take m_ownPainter's pointer because m_ownPainter is declared, and so
// initialised, first.
PainterCanvas::PainterCanvas(QPaintDevice& device, qint32 background)
    : Canvas(QSizeF(device.width(), device.height()) / device.devicePixelRatioF(), device.logicalDpiY()),
      m_ownPainter(std::make_unique<QPainter>(&device)), m_painter(m_ownPainter.get()),
      m_area(QPointF(0, 0), QSizeF(device.width(), device.height()) / device.devicePixelRatioF()),
      m_background(background)
{
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    // Lines are clipped 64 device units beyond the area, so a line that runs off the picture still
    // ends outside its edge.
    m_lineBounds = m_area.adjusted(-64, -64, 64, 64);
}

PainterCanvas::PainterCanvas(QPainter& painter, const QRectF& area, qint32 background)
    : Canvas(area.size(), painter.device() != nullptr ? painter.device()->logicalDpiY() : 96.0), m_painter(&painter),
      m_area(area), m_background(background)
{
    // Same clipping margin as the constructor that owns its painter.
    m_lineBounds = m_area.adjusted(-64, -64, 64, 64);
}

// Runs while m_ownPainter still exists, because members are destroyed after this body, so the last
// gathered lines are painted.
PainterCanvas::~PainterCanvas() { Flush(); }

const QPaintDevice* PainterCanvas::MetricsDevice() const { return m_painter->device(); }

// The area's offset places a canvas that covers part of a page at its spot on that page.
QPointF PainterCanvas::ToDevice(QPointF point) const { return m_area.topLeft() + point * DeviceScale(); }

QPen PainterCanvas::OutlinePen(qint32 color) const
{
    // One screen pixel at the device's resolution: 1 device unit at 96 dpi, 6.25 at 600 dpi.
    QPen pen(ColorFromCode(color), DotsPerInch() / 96.0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void PainterCanvas::SetFillBrush(qint32 fill, int fillStyle)
{
    m_painter->setBrush(QBrush(ColorFromCode(fill), FillPattern(fillStyle)));
}

void PainterCanvas::Flush()
{
    // With fewer than two points or an inactive painter, the path is discarded unpainted.
    if (m_path.size() < 2 || !m_painter->isActive()) {
        m_path.clear();
        return;
    }
    const double pixels = DotsPerInch() / 96.0;
    // Width in screen pixels scaled to the device: a 2-pixel line at 600 dpi is 12.5 device units
    // wide.
    QPen pen(ColorFromCode(m_pathColor), m_pathWidth * pixels);
    // Dash patterns apply only to lines one pixel wide; wider lines are always solid.
    pen.setStyle(m_pathWidth > 1 ? Qt::SolidLine : DashPattern(m_pathDash));
    // Thin lines end at their last point; wide ones are rounded off as the screen draws them.
    pen.setCapStyle(m_pathWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // The brush is cleared so the polyline is not filled as a shape.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    if (m_path.size() == 2)
        m_painter->drawLine(m_path[0], m_path[1]);
    else
        m_painter->drawPolyline(m_path);
    m_path.clear();
}

void PainterCanvas::Clear()
{
    // Pending lines are dropped without painting, because the fill would cover them anyway.
    m_path.clear();
    if (m_painter->isActive())
        m_painter->fillRect(m_area, ColorFromCode(m_background));
}

void PainterCanvas::Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash)
{
    QPointF a = ToDevice(from);
    QPointF b = ToDevice(to);
    // A line with a non-finite end, or with no part inside m_lineBounds, is dropped. After this, a
    // and b hold the clipped ends.
    if (!Finite(a) || !Finite(b) || !ClipSegment(m_lineBounds, a, b))
        return;
    // A width of 0 or below paints one pixel wide.
    const int width = std::max(1, widthPixels);
    const bool samePen = width == m_pathWidth && color == m_pathColor && dash == m_pathDash;
    // A line joins the path only when its start matches the path's last device point exactly. A
    // gap, a change of pen or a clipped start begins a new path.
    if (!m_path.isEmpty() && samePen && m_path.last() == a) {
        m_path.append(b);
        return;
    }
    // The path gathered so far is painted before the new one starts with this line's two ends.
    Flush();
    m_pathWidth = width;
    m_pathColor = color;
    m_pathDash = dash;
    m_path << a << b;
}

void PainterCanvas::Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle)
{
    Flush();
    const QPointF c = ToDevice(centre);
    // A negative radius is drawn as its absolute value.
    const double r = std::abs(radius) * DeviceScale();
    if (!Finite(c) || !std::isfinite(r) || !m_painter->isActive())
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(OutlinePen(outline));
    SetFillBrush(fill, fillStyle);
    m_painter->drawEllipse(c, r, r);
}

void PainterCanvas::Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle)
{
    Flush();
    const QPointF a = ToDevice(corner1);
    const QPointF b = ToDevice(corner2);
    if (!Finite(a) || !Finite(b) || !m_painter->isActive())
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setPen(OutlinePen(outline));
    SetFillBrush(fill, fillStyle);
    // Normalised, so the two corners may come in either order.
    m_painter->drawRect(QRectF(a, b).normalized());
}

void PainterCanvas::Text(QPointF topLeft, const QString& text)
{
    Flush();
    const QPointF at = ToDevice(topLeft);
    if (!Finite(at) || !m_painter->isActive())
        return;
    const CanvasFont& font = Font();
    m_painter->setFont(font.Font);
    m_painter->setPen(ColorFromCode(font.Color));
    // drawText places text by its baseline, so adding the ascent puts the top of the text at
    // `topLeft`.
    const double ascent = QFontMetricsF(font.Font, m_painter->device()).ascent();
    if (!font.Vertical) {
        m_painter->drawText(at + QPointF(0, ascent), text);
        return;
    }
    // Turned -90 degrees about `at`, the text reads upwards from `at`, with the tops of its
    // letters along the vertical through that point. save and restore leave the caller's painter
    // transform as it was.
    m_painter->save();
    m_painter->translate(at);
    m_painter->rotate(-90);
    m_painter->drawText(QPointF(0, ascent), text);
    m_painter->restore();
}
