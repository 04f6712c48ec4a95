#include "recordingcanvas.h"

#include "paintercanvas.h"

RecordingCanvas::RecordingCanvas(QSizeF pixels) : Canvas(pixels, 96.0), m_metrics(MakePictureImage(QSize(1, 1))) {}

void RecordingCanvas::Clear()
{
    ++m_clears;
    m_order = 0;
    m_lines.clear();
    m_circles.clear();
    m_boxes.clear();
    m_texts.clear();
}

void RecordingCanvas::Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash)
{
    m_lines.push_back({from, to, widthPixels, color, dash, m_order++});
}

void RecordingCanvas::Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle)
{
    m_circles.push_back({centre, radius, outline, fill, fillStyle, m_order++});
}

void RecordingCanvas::Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle)
{
    m_boxes.push_back({corner1, corner2, outline, fill, fillStyle, m_order++});
}

void RecordingCanvas::Text(QPointF topLeft, const QString& text)
{
    m_texts.push_back({topLeft, text, Font(), TextWidth(text), TextHeight(text), m_order++});
}

std::vector<DrawnLine> RecordingCanvas::LinesIn(qint32 color) const
{
    std::vector<DrawnLine> lines;
    for (const DrawnLine& line : m_lines)
        if (line.Color == color)
            lines.push_back(line);
    return lines;
}

const DrawnText* RecordingCanvas::FindText(const QString& text) const
{
    for (const DrawnText& drawn : m_texts)
        if (drawn.Text == text)
            return &drawn;
    return nullptr;
}
