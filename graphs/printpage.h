// Printing on a paged device (a QPrinter, on paper or into a PDF file): the text page of the
// print job, drawn with a QPainter in millimetres of the printable area, and the graph page,
// whose boxes are drawn in twips at their places on the sheet.
#pragma once

#include "graphpage.h"
#include "printjob.h"
#include "reportprinter.h"

#include <functional>

class Canvas;
class QPagedPaintDevice;
class QPainter;

/// @brief The text page of a print job on a paged device.
class PainterPrintSurface : public PrintSurface {
public:
    /// `painter` must be active on `device` while the surface is used.
    PainterPrintSurface(QPainter& painter, QPagedPaintDevice& device);

    void SetFontFace(const QString& face) override;
    void SetFontSize(int points) override;
    float TextWidth(const QString& text) override;
    void Rule(float x1, float y1, float x2, float y2) override;
    float PageWidth() const override;
    float PageHeight() const override;

    float TextHeight(const QString& text) override;
    void PrintText(float x, float y, const QString& text) override;
    void NewPage() override;
    /// Pages begun so far (1 before the first NewPage).
    int PageCount() const { return m_lines.PageCount(); }

private:
    void ApplyFont();
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    PainterReportPrinter m_lines;
    QString m_face;
    int m_points = 9;
};

/// Prints a graph page: `compose` draws the page's boxes on a canvas in twips whose origin is
/// the top-left corner of `area` (twips on the sheet: what the boxes cover). The area is placed
/// on the device's printable area by PlaceOnPaper: where it stands on the sheet when it fits
/// there, else centred and, when larger than the printable area, reduced. Returns the placement.
PaperPlacement PrintGraphPage(QPainter& painter, QPagedPaintDevice& device, const QRectF& area,
                              const std::function<void(Canvas&)>& compose);
