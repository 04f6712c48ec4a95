// The drawing surface every graph draws through. A Canvas behaves like a picture box: it
// has a scale unit (pixels, twips or millimetres) in which every position and length is
// given, a current font for texts, and primitives that draw lines, circles, boxes and texts.
// PainterCanvas paints on a QImage (screen, clipboard) or a QPrinter (paper, PDF);
// RecordingCanvas keeps the primitives with their coordinates so that tests can check the
// geometry of a drawing without comparing pixels.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

class QPaintDevice;

/// Scale units of a canvas: screen pixels (96 per inch, 15 twips each), twips (1440 per
/// inch) and millimetres.
enum class ScaleUnit { Pixels, Twips, Millimetres };

/// Units per inch of `unit`.
double UnitsPerInch(ScaleUnit unit);

/// Fill styles of circles and boxes: solid, none, then the six hatches (horizontal,
/// vertical, upward diagonal, downward diagonal, cross, diagonal cross).
inline constexpr int kFillSolid = 0;
inline constexpr int kFillTransparent = 1;

/// @brief The font that texts are printed and measured in.
struct CanvasFont {
    QFont Font;             // an installed family (see typeface.h), sized in points or pixels
    qint32 Color = 0;       // colour value (colorcode.h)
    bool Vertical = false;  // the text runs upwards, turned 90 degrees counter-clockwise
};

/// Cuts the segment from `a` to `b` to the part inside `rect` (edges included), moving the
/// ends that lie outside to the crossings. False when no part of it lies inside.
bool ClipSegment(const QRectF& rect, QPointF& a, QPointF& b);

/// @brief A picture-box-like drawing surface; see the file comment.
///
/// Positions and lengths are in the current scale unit, measured from the top-left corner
/// of the drawable area. Line widths are in screen pixels whatever the scale unit, so a
/// line 1 pixel wide stays thin on paper. Primitives with a coordinate that is not finite
/// draw nothing.
class Canvas {
public:
    /// `deviceSize`: the drawable area in device units; `dotsPerInch`: device units per inch.
    Canvas(QSizeF deviceSize, double dotsPerInch);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void SetScaleUnit(ScaleUnit unit) { m_unit = unit; }
    ScaleUnit Unit() const { return m_unit; }
    /// The drawable area in the current unit: left and top 0, width and height.
    QRectF ScaleArea() const;
    /// Current scale units per screen pixel: 1 for pixels, 15 for twips.
    double UnitsPerPixel() const;
    /// Device units (the device's own pixels or dots) per inch.
    double DotsPerInch() const { return m_dotsPerInch; }

    /// Fills the whole area with the background colour.
    virtual void Clear() = 0;
    /// A straight line `widthPixels` wide (at least 1) in `color`, dashed by `dash` (0 solid,
    /// 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot); a line wider than 1 pixel is always solid.
    virtual void Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash) = 0;
    /// A circle of `radius` around `centre`, outlined 1 pixel wide in `outline` and filled in
    /// `fill` by `fillStyle`.
    virtual void Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle) = 0;
    /// A box between two opposite corners, outlined 1 pixel wide and filled as a circle is.
    virtual void Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle) = 0;

    void SetFont(const CanvasFont& font) { m_font = font; }
    const CanvasFont& Font() const { return m_font; }
    /// Width of `text` in the current font and unit, along its baseline (also when vertical).
    double TextWidth(const QString& text) const;
    /// Height of a line of text in the current font and unit.
    double TextHeight(const QString& text) const;
    /// Prints `text` in the current font with the top-left corner of the text at `topLeft`;
    /// vertical text starts there and runs upwards, its top towards smaller x.
    virtual void Text(QPointF topLeft, const QString& text) = 0;

    /// The device whose font metrics measure texts.
    virtual const QPaintDevice* MetricsDevice() const = 0;

protected:
    /// Device units per unit of the current scale.
    double DeviceScale() const { return m_dotsPerInch / UnitsPerInch(m_unit); }

private:
    QSizeF m_deviceSize;
    double m_dotsPerInch;
    ScaleUnit m_unit = ScaleUnit::Pixels;
    CanvasFont m_font;
};
