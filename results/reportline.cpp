/*
 * Places a label and a value in one row, either into the parameter-list grid or onto the report
 * printer bound at the time. A binding saves the printer bound before it and restores it when
 * destroyed, so bindings nest.
 */
#include "reportline.h"

#include "modelstate.h"
#include "resultformat.h"
#include "resulttables.h"

namespace {
ReportPrinter*& BoundPrinter()
{
    // One slot for the whole program, null until a binding sets it.
    static ReportPrinter* printer = nullptr;
    return printer;
}
}  // namespace

ReportItem::ReportItem(double number) : m_text(FormatGeneral(number)) {}

ReportItem::ReportItem(int number) : m_text(QString::number(number)) {}

qint16 ReportPrinter::ContinuePage(qint16)
{
    NewPage();
    // Without a repeated head, the overflowing line starts the new page at row 0.
    return 0;
}

ReportPrinter* CurrentReportPrinter() { return BoundPrinter(); }

ReportPrinterBinding::ReportPrinterBinding(ReportPrinter* printer) : m_previous(BoundPrinter())
{
    BoundPrinter() = printer;
}

ReportPrinterBinding::~ReportPrinterBinding() { BoundPrinter() = m_previous; }

bool ReportRowFits(qint16 row, float h, float pageHeight)
{
    // At a pitch of 5 mm on a 280 mm page, row 49 gives 261 and fits, but row 50 gives 266, which
    // exceeds 265.
    return static_cast<float>(row) * h + kReportFitMargin <= pageHeight - kReportBottomMargin;
}

void WriteReportLine(qint16 mode, qint16& row, const ReportItem& label, const ReportItem& value)
{
    ++row;
    if (mode == kReportToGrid) {
        ResultTables().ParameterList.SetLine(row, label.Text(), value.Text());
    } else if (mode == kReportToPrinter) {
        ReportPrinter* printer = CurrentReportPrinter();
        if (printer == nullptr)
            return;
        const float h = printer->TextHeight(QStringLiteral("0"));
        if (!ReportRowFits(row, h, Model().PrintPageHeight))
            row = printer->ContinuePage(row);
        const float y = static_cast<float>(row) * h + kReportTopMargin;
        printer->PrintText(kReportLabelX, y, label.Text());
        printer->PrintText(kReportValueX, y, value.Text());
    }
}
