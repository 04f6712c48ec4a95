// A rectangle of another canvas that behaves as a canvas of its own: a box of a graph page
// drawn onto the composed page, a picture printed at its place on paper. Positions are in the
// area's own scale unit from the area's top-left corner; they land on the target in the
// target's unit, at the target's resolution.
#pragma once

#include "canvas.h"

/// @brief See the file comment. Lines are cut at the area's edges; texts, circles and boxes
/// are drawn whole.
class AreaCanvas : public Canvas {
public:
    /// `area` is given in the target's current scale unit; the area draws in that unit on the
    /// target whatever unit the target is later switched to. `background` fills the area on
    /// Clear().
    AreaCanvas(Canvas& target, const QRectF& area, qint32 background = 0xFFFFFF);

    void Clear() override;
    void Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash) override;
    void Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle) override;
    void Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle) override;
    void Text(QPointF topLeft, const QString& text) override;

    const QPaintDevice* MetricsDevice() const override { return m_target.MetricsDevice(); }

private:
    // Target units per unit of the area's current scale.
    double ToTarget() const;
    QPointF Map(QPointF point) const;
    // Sets the target to the unit the area was given in; the caller's unit comes back after.
    class TargetUnit;

    Canvas& m_target;
    QRectF m_area;
    ScaleUnit m_targetUnit;
    qint32 m_background;
};
