// The canvas that paints: through QPainter on a QImage for the screen and the clipboard, or on
// a QPrinter for paper and PDF.
#pragma once

#include "canvas.h"

#include <QImage>
#include <QPolygonF>
#include <QSize>

#include <memory>

class QPainter;
class QPen;

/// White: the background of graph pictures.
inline constexpr qint32 kPictureBackground = 0xFFFFFF;

/// A picture of `size` logical pixels at 96 logical pixels per inch (the screen's measure of
/// points), `devicePixelRatio` device pixels per logical pixel, filled with white. An empty size
/// gives a picture of one pixel, so a drawing on a picture not yet laid out still runs.
QImage MakePictureImage(QSize size, qreal devicePixelRatio = 1.0);

/// @brief A Canvas that paints with QPainter.
///
/// Lines that join end to start in the same pen are painted as one path: a curve of many
/// points costs one painter call, and dash patterns run on across its points.
class PainterCanvas : public Canvas {
public:
    /// Paints on the whole of `device` with a painter of its own, which ends with the canvas.
    explicit PainterCanvas(QPaintDevice& device, qint32 background = kPictureBackground);
    /// Paints through the caller's `painter` inside `area` (device coordinates): a printed
    /// page or part of one. The painter stays the caller's.
    PainterCanvas(QPainter& painter, const QRectF& area, qint32 background = kPictureBackground);
    ~PainterCanvas() override;

    /// Paints the lines still gathered into a path. Every other primitive flushes first.
    void Flush();

    void Clear() override;
    void Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash) override;
    void Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle) override;
    void Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle) override;
    void Text(QPointF topLeft, const QString& text) override;

    const QPaintDevice* MetricsDevice() const override;

private:
    QPointF ToDevice(QPointF point) const;
    QPen OutlinePen(qint32 color) const;
    void SetFillBrush(qint32 fill, int fillStyle);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter;
    QRectF m_area;
    QRectF m_lineBounds;  // the area with a margin: lines are cut to it before painting
    qint32 m_background;
    QPolygonF m_path;
    int m_pathWidth = 0;
    qint32 m_pathColor = 0;
    int m_pathDash = 0;
};
