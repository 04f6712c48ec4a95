/*
 * Maps each drawing call of the area onto its target canvas: Map offsets a point by the area's
 * top-left corner and scales it by ToTarget. Every call first switches the target into the unit
 * the area was built in through the TargetUnit guard, which puts the caller's unit back when the
 * call ends. Text also swaps the area's own font into the target and restores the target's font
 * afterwards.
 */
#include "areacanvas.h"

#include <cmath>

class AreaCanvas::TargetUnit {
public:
    // The target's unit is saved before switching; the destructor restores it even when the
    // drawing call throws.
    explicit TargetUnit(const AreaCanvas& area) : m_target(area.m_target), m_saved(area.m_target.Unit())
    {
        m_target.SetScaleUnit(area.m_targetUnit);
    }
    ~TargetUnit() { m_target.SetScaleUnit(m_saved); }
    TargetUnit(const TargetUnit&) = delete;
    TargetUnit& operator=(const TargetUnit&) = delete;

private:
    Canvas& m_target;
    ScaleUnit m_saved;
};

namespace {

// The device size of `area` (in the target's current unit) on `target`.
QSizeF DeviceSize(const Canvas& target, const QRectF& area)
{
    // Worked size: at 300 dots per inch with a unit of 1440 per inch, an area 2880 units wide is
    // 600 device pixels.
    const double scale = target.DotsPerInch() / UnitsPerInch(target.Unit());
    return area.size() * scale;
}

}  // namespace

AreaCanvas::AreaCanvas(Canvas& target, const QRectF& area, qint32 background)
    : Canvas(DeviceSize(target, area), target.DotsPerInch()), m_target(target), m_area(area),
      m_targetUnit(target.Unit()), m_background(background)
{
}

// With the target at 1440 units per inch and the area at 96, one area unit is 15 target units.
double AreaCanvas::ToTarget() const { return UnitsPerInch(m_targetUnit) / UnitsPerInch(Unit()); }

QPointF AreaCanvas::Map(QPointF point) const { return m_area.topLeft() + point * ToTarget(); }

void AreaCanvas::Clear()
{
    const TargetUnit unit(*this);
    m_target.Box(m_area.topLeft(), m_area.bottomRight(), m_background, m_background, kFillSolid);
}

void AreaCanvas::Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash)
{
    QPointF a = Map(from);
    QPointF b = Map(to);
    // Both ends are mapped first, so the segment is cut against m_area in target coordinates; a
    // segment wholly outside draws nothing.
    if (!ClipSegment(m_area, a, b))
        return;
    const TargetUnit unit(*this);
    m_target.Line(a, b, widthPixels, color, dash);
}

void AreaCanvas::Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle)
{
    const TargetUnit unit(*this);
    // Only the centre and the radius are mapped; the circle is drawn whole, not cut at the area's
    // edges.
    m_target.Circle(Map(centre), radius * ToTarget(), outline, fill, fillStyle);
}

void AreaCanvas::Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle)
{
    const TargetUnit unit(*this);
    m_target.Box(Map(corner1), Map(corner2), outline, fill, fillStyle);
}

void AreaCanvas::Text(QPointF topLeft, const QString& text)
{
    const TargetUnit unit(*this);
    const CanvasFont saved = m_target.Font();
    m_target.SetFont(Font());
    m_target.Text(Map(topLeft), text);
    m_target.SetFont(saved);
}
