/*
 * Implements the text page and the graph page of a print job on a paged device.
 * PainterPrintSurface hands text lines and page breaks to a PainterReportPrinter, keeps the face
 * and point size, and rebuilds that printer's font whenever either one changes. Text widths and
 * rules convert between millimetres and device dots through the device's logical resolution.
 * PrintGraphPage measures the printable area in twips, asks PlaceOnPaper for a corner and scale,
 * and lets `compose` draw on a canvas inside a saved painter state.
 */
#include "printpage.h"

#include "colorcode.h"
#include "paintercanvas.h"
#include "typeface.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
constexpr double kMmPerInch = 25.4;
// The button-face system colour of the rule under the page head.
constexpr qint32 kButtonFaceColor = qint32(0x8000000Fu);
}  // namespace

PainterPrintSurface::PainterPrintSurface(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device), m_lines(painter, device)
{
    // Gives the line printer a font at the default 9 points before any SetFontFace or SetFontSize
    // call.
    ApplyFont();
}

void PainterPrintSurface::ApplyFont() { m_lines.SetFont(QFont(InstalledTypeface(m_face), m_points)); }

void PainterPrintSurface::SetFontFace(const QString& face)
{
    m_face = face;
    ApplyFont();
}

void PainterPrintSurface::SetFontSize(int points)
{
    m_points = points;
    ApplyFont();
}

float PainterPrintSurface::TextWidth(const QString& text)
{
    const QFontMetricsF metrics(m_lines.Font(), &m_device);
    // The advance is in device dots; dots divided by dots per inch gives inches, times 25.4 gives
    // mm, e.g. 300 dots at 600 dpi is 0.5 in, or 12.7 mm.
    return static_cast<float>(metrics.horizontalAdvance(text) * kMmPerInch / m_device.logicalDpiX());
}

void PainterPrintSurface::Rule(float x1, float y1, float x2, float y2)
{
    const double sx = m_device.logicalDpiX() / kMmPerInch;
    const double sy = m_device.logicalDpiY() / kMmPerInch;
    // The saved state drops any transform for the rule alone, so the points scale straight to
    // device dots, and the following text keeps the painter as it was; the pen is one 96-dpi pixel
    // wide, e.g. 6.25 dots at 600 dpi.
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setPen(QPen(ColorFromCode(kButtonFaceColor), m_device.logicalDpiY() / 96.0));
    m_painter.drawLine(QPointF(x1 * sx, y1 * sy), QPointF(x2 * sx, y2 * sy));
    m_painter.restore();
}

float PainterPrintSurface::PageWidth() const { return m_lines.PageWidth(); }

float PainterPrintSurface::PageHeight() const { return m_lines.PageHeight(); }

float PainterPrintSurface::TextHeight(const QString& text) { return m_lines.TextHeight(text); }

void PainterPrintSurface::PrintText(float x, float y, const QString& text) { m_lines.PrintText(x, y, text); }

void PainterPrintSurface::NewPage() { m_lines.NewPage(); }

PaperPlacement PrintGraphPage(QPainter& painter, QPagedPaintDevice& device, const QRectF& area,
                              const std::function<void(Canvas&)>& compose)
{
    const double dotsPerTwipX = device.logicalDpiX() / kPageTwipsPerInch;
    const double dotsPerTwipY = device.logicalDpiY() / kPageTwipsPerInch;
    // The device size in dots divided by dots per twip gives the printable area in twips, the unit
    // PlaceOnPaper works in.
    const QSizeF printable(device.width() / dotsPerTwipX, device.height() / dotsPerTwipY);
    const PaperPlacement placement = PlaceOnPaper(area, printable);
    painter.save();
    painter.resetTransform();
    painter.translate(placement.Corner.x() * dotsPerTwipX, placement.Corner.y() * dotsPerTwipY);
    painter.scale(placement.Scale, placement.Scale);
    {
        // The canvas paints through the job's painter over the area; the page itself is not
        // cleared.
        PainterCanvas canvas(painter, QRectF(0, 0, area.width() * dotsPerTwipX, area.height() * dotsPerTwipY));
        // With twips set and the painter moved to the placement corner, the coordinates `compose`
        // draws in are twips from the top-left of `area`.
        canvas.SetScaleUnit(ScaleUnit::Twips);
        // With an empty `compose`, nothing is drawn and only the placement is computed.
        if (compose)
            compose(canvas);
    }
    // The canvas's block closes first, so the canvas is destroyed while the translation and scale
    // still apply.
    painter.restore();
    return placement;
}
