#include "printerchoice.h"

#include "PdfFileForm.h"
#include "modelstate.h"
#include "printjob.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

PrinterCatalog SystemPrinters()
{
    return {[] { return QPrinterInfo::availablePrinterNames(); },
            [](const QString& name) {
                return QPrinterInfo::printerInfo(name).supportedColorModes().contains(QPrinter::Color);
            }};
}

PdfFileChooser& Chooser()
{
    static PdfFileChooser chooser;
    return chooser;
}

}  // namespace

PrinterCatalog& Printers()
{
    static PrinterCatalog catalog = SystemPrinters();
    return catalog;
}

void UseSystemPrinters() { Printers() = SystemPrinters(); }

QStringList PrinterEntries()
{
    // A PDF file is always offered, after the installed printers: a file is wanted beside paper.
    QStringList entries = Printers().Names ? Printers().Names() : QStringList();
    entries.removeAll(QString::fromLatin1(kPdfFileEntry));
    entries.append(QString::fromLatin1(kPdfFileEntry));
    return entries;
}

bool IsInstalledPrinter(const QString& name) { return Printers().Names && Printers().Names().contains(name); }

bool IsPdfEntry(const QString& entry) { return entry == QLatin1String(kPdfFileEntry); }

QString EntryOfPrinter(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QString::fromLatin1(kPdfFileEntry);
    return printer.printerName();
}

bool SelectPrinterEntry(QPrinter& printer, const QString& entry)
{
    if (IsPdfEntry(entry)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(entry);
    return Printers().ReportsColor && Printers().ReportsColor(entry);
}

qint16 PaperCodeOf(const QPrinter& printer) { return qint16(printer.pageLayout().pageSize().windowsId()); }

bool SetPaperCode(QPrinter& printer, qint16 code)
{
    const QPageSize size(QPageSize::id(code));
    return size.isValid() && printer.setPageSize(size);
}

qint16 OrientationOf(const QPrinter& printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void SetOrientation(QPrinter& printer, qint16 orientation)
{
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

qint16 ColorModeOf(const QPrinter& printer) { return printer.colorMode() == QPrinter::Color ? 2 : 1; }

void SetColorMode(QPrinter& printer, qint16 mode)
{
    printer.setColorMode(mode == 2 ? QPrinter::Color : QPrinter::GrayScale);
}

void PrepareFileOutput(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const qreal border = kPrintShiftMm;
    printer.setPageMargins(QMarginsF(border, border, border, border), QPageLayout::Millimeter);
}

void SetPdfFileChooser(PdfFileChooser chooser) { Chooser() = std::move(chooser); }

std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& name, const PdfFileChosen& chosen)
{
    ModelState& m = Model();
    if (!Chooser()) {
        auto* dialog = new PdfFileForm(parent, name, chosen);
        dialog->show();
        return std::nullopt;
    }
    QString path = Chooser()(parent, QDir(UserFileStartFolder(m)).filePath(name + QStringLiteral(".pdf")));
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    return path;
}
