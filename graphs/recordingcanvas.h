// A canvas that keeps what is drawn on it, in the order drawn and in the scale unit of the
// drawing, so that tests check the geometry of a drawing without comparing pixels, and so that
// a drawing made once can be painted again on any canvas (a screen picture, a composed page, a
// printer).
#pragma once

#include "canvas.h"

#include <QImage>

#include <vector>

/// @brief One line as drawn: ends, width in pixels, colour value, dash style.
struct DrawnLine {
    QPointF From;
    QPointF To;
    int Width = 0;
    qint32 Color = 0;
    int Dash = 0;
    int Order = 0;                       // position among all primitives of the canvas, from 0
    ScaleUnit Unit = ScaleUnit::Pixels;  // the scale unit the coordinates are in
};

/// @brief One circle as drawn.
struct DrawnCircle {
    QPointF Centre;
    double Radius = 0;
    qint32 Outline = 0;
    qint32 Fill = 0;
    int FillStyle = 0;
    int Order = 0;
    ScaleUnit Unit = ScaleUnit::Pixels;
};

/// @brief One box as drawn.
struct DrawnBox {
    QPointF Corner1;
    QPointF Corner2;
    qint32 Outline = 0;
    qint32 Fill = 0;
    int FillStyle = 0;
    int Order = 0;
    ScaleUnit Unit = ScaleUnit::Pixels;
};

/// @brief One text as printed, with the size it was measured to.
struct DrawnText {
    QPointF TopLeft;
    QString Text;
    CanvasFont Font;
    double Width = 0;  // along the baseline
    double Height = 0;
    int Order = 0;
    ScaleUnit Unit = ScaleUnit::Pixels;
};

/// @brief A Canvas that records its primitives. Texts are measured as a screen picture at
/// 96 pixels per inch measures them.
class RecordingCanvas : public Canvas {
public:
    /// A canvas whose drawable area is `pixels` screen pixels.
    explicit RecordingCanvas(QSizeF pixels = QSizeF(480, 320));

    void Clear() override;
    void Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash) override;
    void Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle) override;
    void Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle) override;
    void Text(QPointF topLeft, const QString& text) override;

    /// Times Clear() ran; each run also forgets what was drawn before it.
    int Clears() const { return m_clears; }
    const std::vector<DrawnLine>& Lines() const { return m_lines; }
    const std::vector<DrawnCircle>& Circles() const { return m_circles; }
    const std::vector<DrawnBox>& Boxes() const { return m_boxes; }
    const std::vector<DrawnText>& Texts() const { return m_texts; }
    /// Number of primitives drawn since the last Clear().
    int Count() const { return m_order; }
    /// The lines drawn in `color`, in drawing order.
    std::vector<DrawnLine> LinesIn(qint32 color) const;
    /// The first text printed that reads `text`, or null.
    const DrawnText* FindText(const QString& text) const;

    /// Draws what this canvas recorded since its last Clear() on `target`, in the order drawn
    /// and in the units drawn, after clearing `target` when the drawing began with a clear.
    /// Fonts sized in pixels are resized to the target's resolution, so the drawing keeps its
    /// proportions on paper.
    void Replay(Canvas& target) const;

    const QPaintDevice* MetricsDevice() const override { return &m_metrics; }

private:
    QImage m_metrics;
    int m_clears = 0;
    int m_order = 0;
    std::vector<DrawnLine> m_lines;
    std::vector<DrawnCircle> m_circles;
    std::vector<DrawnBox> m_boxes;
    std::vector<DrawnText> m_texts;
};
