/*
 * Records each drawn primitive in one of four lists, stamped with a shared drawing-order counter
 * and the scale unit then current. Clear empties the lists and counts how often it ran. The
 * queries filter the lists. Replay merges them back by order onto another canvas, rescaling
 * pixel-sized fonts to that canvas's resolution, and finally restores its unit and font.
 */
#include "recordingcanvas.h"

#include "paintercanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Resolution the recording measures its texts at: a screen picture's.
constexpr double kRecordingDotsPerInch = 96.0;

}  // namespace

// A 1×1 picture image serves as the metrics device, so recorded text sizes depend on no screen or
// printer.
RecordingCanvas::RecordingCanvas(QSizeF pixels)
    : Canvas(pixels, kRecordingDotsPerInch), m_metrics(MakePictureImage(QSize(1, 1)))
{
}

void RecordingCanvas::Clear()
{
    ++m_clears;
    // Orders start again at 0 after each clear, so Replay's loop over 0 to m_order covers exactly
    // what is still stored.
    m_order = 0;
    m_lines.clear();
    m_circles.clear();
    m_boxes.clear();
    m_texts.clear();
}

void RecordingCanvas::Line(QPointF from, QPointF to, int widthPixels, qint32 color, int dash)
{
    // Taking the order before the increment keeps each list sorted by Order, with values 0 to
    // m_order-1 each used once across all four lists.
    m_lines.push_back({from, to, widthPixels, color, dash, m_order++, Unit()});
}

void RecordingCanvas::Circle(QPointF centre, double radius, qint32 outline, qint32 fill, int fillStyle)
{
    m_circles.push_back({centre, radius, outline, fill, fillStyle, m_order++, Unit()});
}

void RecordingCanvas::Box(QPointF corner1, QPointF corner2, qint32 outline, qint32 fill, int fillStyle)
{
    m_boxes.push_back({corner1, corner2, outline, fill, fillStyle, m_order++, Unit()});
}

void RecordingCanvas::Text(QPointF topLeft, const QString& text)
{
    // Width and height are measured at record time in the font then current, which is stored so
    // Replay can set it again.
    m_texts.push_back({topLeft, text, Font(), TextWidth(text), TextHeight(text), m_order++, Unit()});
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
    // Null when no text matches; the pointer points into m_texts, so a later Text or Clear may
    // move or drop the element.
    return nullptr;
}

void RecordingCanvas::Replay(Canvas& target) const
{
    const ScaleUnit targetUnit = target.Unit();
    const CanvasFont targetFont = target.Font();
    // The target is cleared once, however many times this canvas was cleared.
    if (m_clears > 0)
        target.Clear();
    // E.g. a target at 600 dpi gives 6.25, so a 12-pixel font is replayed at 75 pixels.
    const double fontScale = target.DotsPerInch() / kRecordingDotsPerInch;
    std::size_t line = 0, circle = 0, box = 0, text = 0;
    // The four lists are each in drawing order; merging them by Order restores the whole order.
    for (int order = 0; order < m_order; ++order) {
        if (line < m_lines.size() && m_lines[line].Order == order) {
            const DrawnLine& l = m_lines[line++];
            target.SetScaleUnit(l.Unit);
            target.Line(l.From, l.To, l.Width, l.Color, l.Dash);
        } else if (circle < m_circles.size() && m_circles[circle].Order == order) {
            const DrawnCircle& c = m_circles[circle++];
            target.SetScaleUnit(c.Unit);
            target.Circle(c.Centre, c.Radius, c.Outline, c.Fill, c.FillStyle);
        } else if (box < m_boxes.size() && m_boxes[box].Order == order) {
            const DrawnBox& b = m_boxes[box++];
            target.SetScaleUnit(b.Unit);
            target.Box(b.Corner1, b.Corner2, b.Outline, b.Fill, b.FillStyle);
        } else if (text < m_texts.size() && m_texts[text].Order == order) {
            const DrawnText& t = m_texts[text++];
            CanvasFont font = t.Font;
            // A font sized in points reports a pixel size of -1 and is left alone; at least one
            // pixel is kept when rounding gives 0, e.g. 4 pixels scaled by 0.1.
            if (font.Font.pixelSize() > 0)
                font.Font.setPixelSize(std::max(1, int(std::lround(font.Font.pixelSize() * fontScale))));
            target.SetScaleUnit(t.Unit);
            target.SetFont(font);
            target.Text(t.TopLeft, t.Text);
        }
    }
    // The target ends with the unit and font it had before, whatever the last primitive replayed
    // set.
    target.SetScaleUnit(targetUnit);
    target.SetFont(targetFont);
}
