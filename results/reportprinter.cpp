/*
 * Draws report lines with a QPainter on a paged device, converting millimetres to device pixels
 * through the device's logical DPI. The font kept here, not the painter's, sets both the line
 * pitch and the drawn text, so SetFont must come before the lines it applies to.
 */
#include "reportprinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
constexpr double kMmPerInch = 25.4;
}

PainterReportPrinter::PainterReportPrinter(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device), m_font(painter.font())
{
}

// At 300 dpi, one millimetre is 300 / 25.4, about 11.81 pixels.
double PainterReportPrinter::PixelsPerMmX() const { return m_device.logicalDpiX() / kMmPerInch; }

double PainterReportPrinter::PixelsPerMmY() const { return m_device.logicalDpiY() / kMmPerInch; }

void PainterReportPrinter::SetFont(const QFont& font)
{
    m_font = font;
    m_painter.setFont(font);
}

float PainterReportPrinter::TextHeight(const QString& /*text*/)
{
    // One line of any text is the font's line height (ascent and descent).
    const QFontMetricsF metrics(m_font, &m_device);
    return static_cast<float>(metrics.height() / PixelsPerMmY());
}

void PainterReportPrinter::PrintText(float x, float y, const QString& text)
{
    // Empty text draws nothing and leaves the painter state untouched.
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font, &m_device);
    // Whatever scale the painter was left in, positions are millimetres of the device.
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setFont(m_font);
    // drawText takes the baseline, so adding the ascent puts the line's top at y.
    m_painter.drawText(QPointF(x * PixelsPerMmX(), y * PixelsPerMmY() + metrics.ascent()), text);
    m_painter.restore();
}

void PainterReportPrinter::NewPage()
{
    m_device.newPage();
    ++m_pages;
}

float PainterReportPrinter::PageWidth() const { return static_cast<float>(m_device.width() / PixelsPerMmX()); }

float PainterReportPrinter::PageHeight() const { return static_cast<float>(m_device.height() / PixelsPerMmY()); }
