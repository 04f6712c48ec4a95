// Report lines on paper: a ReportPrinter that draws with a QPainter on a paged device (a
// QPrinter, or a QPdfWriter), in millimetres of the device's printable area. The print job
// makes one per document, sets its text font, binds it with ReportPrinterBinding and writes
// its page head and sections through WriteReportLine.
#pragma once

#include "reportline.h"

#include <QFont>

class QPagedPaintDevice;
class QPainter;

/// @brief The printed page of report lines: text placed in millimetres on a paged device.
class PainterReportPrinter : public ReportPrinter {
public:
    // `painter` must be active on `device` for the object's lifetime. Text is placed in device
    // pixels converted from millimetres, whatever transformation the painter carries.
    PainterReportPrinter(QPainter& painter, QPagedPaintDevice& device);

    // The font of the following lines, with its size in points on paper.
    void SetFont(const QFont& font);
    QFont Font() const { return m_font; }

    float TextHeight(const QString& text) override;
    void PrintText(float x, float y, const QString& text) override;
    void NewPage() override;

    // Printable width and height of the page in mm (the print job's PrintPageHeight).
    float PageWidth() const;
    float PageHeight() const;
    // Pages begun so far: 1 before the first NewPage.
    int PageCount() const { return m_pages; }

private:
    double PixelsPerMmX() const;
    double PixelsPerMmY() const;
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    QFont m_font;
    int m_pages = 1;
};
