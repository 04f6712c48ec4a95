#include "printerchoice.h"

#include "modelstate.h"
#include "printjob.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <pthread.h>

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

QString ChoosePdfFile(QWidget* parent, const QString& name)
{
    ModelState& m = Model();
    QString message;
    const QString suggested = QDir(UserFileStartFolder(m)).filePath(name + QStringLiteral(".pdf"));
    QString path = Chooser() ? Chooser()(parent, suggested)
                             : QFileDialog::getSaveFileName(parent, QStringLiteral("Print to PDF File"), suggested,
                                                            QStringLiteral("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    SaveLastFolderSetting(m, QFileInfo(path).absolutePath(), message);
    return path;
}

std::size_t PdfFileChoiceThreadBytes()
{
    // The thread is made with the default attributes, whose stack size comes from the stack
    // limit the program started with.
    std::size_t stack = 0;
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) == 0) {
        pthread_attr_getstacksize(&defaults, &stack);
        pthread_attr_destroy(&defaults);
    }
    return stack;
}
