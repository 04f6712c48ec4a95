/*
 * Printing offers a list of entries behind a replaceable catalog. The system catalog asks Qt for
 * printer names and colour support, and asks the print library, loaded at run time, whether a
 * queue takes jobs. SelectPrinterEntry maps an entry onto a QPrinter, and JobPrinter copies a
 * settings printer onto a fresh one for each job. PDF output goes into an anonymous in-memory file
 * that the engine writes by path. IsWhole checks its head and tail, and SaveAs copies it
 * atomically to the chosen file. ChoosePdfFile either opens the dialog or asks a test's chooser.
 */
#include "printerchoice.h"

#include "PdfFileForm.h"
#include "modelstate.h"
#include "printjob.h"
#include "settingsfile.h"
#include "textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The parts of the print system's library (libcups) that tell whether a queue takes jobs: Qt tells
// a printer's state, but not that its queue rejects jobs. Bound by name at run time, as the
// printers Qt lists come from that library too; laid out as the library lays them out.
struct CupsOption {
    char* Name;
    char* Value;
};
// Only OptionCount and Options are read, so the field order has to match the library's own layout
// for those two fields to land at the right offsets.
struct CupsDest {
    char* Name;
    char* Instance;
    int IsDefault;
    int OptionCount;
    CupsOption* Options;
};
using GetNamedDest = CupsDest* (*)(void* server, const char* name, const char* instance);
using GetOption = const char* (*)(const char* name, int count, CupsOption* options);
using FreeDests = void (*)(int count, CupsDest* dests);

// True unless the print system says that the queue of `name` rejects jobs; a system without that
// library, or a queue it cannot find, says nothing.
bool CupsQueueAcceptsJobs(const QString& name)
{
    // The statics load the library and resolve the three functions once, on the first call. The 2
    // asks QLibrary for major version 2 of the library.
    static QLibrary cups(QStringLiteral("cups"), 2);
    static const auto getNamedDest = reinterpret_cast<GetNamedDest>(cups.resolve("cupsGetNamedDest"));
    static const auto getOption = reinterpret_cast<GetOption>(cups.resolve("cupsGetOption"));
    static const auto freeDests = reinterpret_cast<FreeDests>(cups.resolve("cupsFreeDests"));
    // A missing library or any missing function leaves the answer at true.
    if (getNamedDest == nullptr || getOption == nullptr || freeDests == nullptr)
        return true;
    CupsDest* dest = getNamedDest(nullptr, name.toUtf8().constData(), nullptr);
    if (dest == nullptr)
        return true;
    const char* accepting = getOption("printer-is-accepting-jobs", dest->OptionCount, dest->Options);
    // Only an explicit "false" or "0" counts as refusing; an absent option or any other value
    // counts as accepting.
    const bool refuses = accepting != nullptr
                         && (std::strcmp(accepting, "false") == 0 || std::strcmp(accepting, "0") == 0);
    // Once a destination was found, it is freed whatever the option said.
    freeDests(1, dest);
    return !refuses;
}

PrinterCatalog SystemPrinters()
{
    return {[] { return QPrinterInfo::availablePrinterNames(); },
            [](const QString& name) {
                return QPrinterInfo::printerInfo(name).supportedColorModes().contains(QPrinter::Color);
            },
            CupsQueueAcceptsJobs};
}

PdfFileChooser& Chooser()
{
    static PdfFileChooser chooser;
    return chooser;
}

}  // namespace

PrinterCatalog& Printers()
{
    // Built on first use; tests assign their own catalog over it, and UseSystemPrinters assigns
    // the system one back.
    static PrinterCatalog catalog = SystemPrinters();
    return catalog;
}

void UseSystemPrinters() { Printers() = SystemPrinters(); }

QStringList PrinterEntries()
{
    // A PDF file is always offered, after the installed printers: a file is wanted beside paper.
    QStringList entries = Printers().Names ? Printers().Names() : QStringList();
    // Removing the entry before appending it means that a printer carrying the same name still
    // leaves the entry exactly once, at the end.
    entries.removeAll(QString::fromLatin1(kPdfFileEntry));
    entries.append(QString::fromLatin1(kPdfFileEntry));
    return entries;
}

// An unset Names function means no printer is installed.
bool IsInstalledPrinter(const QString& name) { return Printers().Names && Printers().Names().contains(name); }

// An unset AcceptsJobs function counts as the queue taking jobs.
bool PrinterAcceptsJobs(const QString& name) { return !Printers().AcceptsJobs || Printers().AcceptsJobs(name); }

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
    // The file name left from an earlier PDF choice is cleared before switching to native output
    // and naming the printer.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(entry);
    // Colour support comes only from the catalog; an unset ReportsColor counts as no colour.
    return Printers().ReportsColor && Printers().ReportsColor(entry);
}

// The paper code is the Windows paper number of the page size.
qint16 PaperCodeOf(const QPrinter& printer) { return qint16(printer.pageLayout().pageSize().windowsId()); }

bool SetPaperCode(QPrinter& printer, qint16 code)
{
    const QPageSize size(QPageSize::id(code));
    // An invalid size gives false without touching the printer; otherwise the printer's own answer
    // to the new size is returned.
    return size.isValid() && printer.setPageSize(size);
}

qint16 OrientationOf(const QPrinter& printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void SetOrientation(QPrinter& printer, qint16 orientation)
{
    // Any code other than 2 sets portrait.
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

qint16 ColorModeOf(const QPrinter& printer) { return printer.colorMode() == QPrinter::Color ? 2 : 1; }

void SetColorMode(QPrinter& printer, qint16 mode)
{
    // Any mode other than 2 sets grayscale.
    printer.setColorMode(mode == 2 ? QPrinter::Color : QPrinter::GrayScale);
}

std::unique_ptr<QPrinter> JobPrinter(const QPrinter& settings)
{
    auto printer = std::make_unique<QPrinter>();
    // The entry is chosen first, so that the layout, colour mode and resolution copied from
    // `settings` afterwards are the last values set. The colour answer of SelectPrinterEntry is
    // not used.
    SelectPrinterEntry(*printer, EntryOfPrinter(settings));
    printer->setPageLayout(settings.pageLayout());
    printer->setColorMode(settings.colorMode());
    printer->setResolution(settings.resolution());
    return printer;
}

void PrepareFileOutput(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const qreal border = kPrintShiftMm;
    printer.setPageMargins(QMarginsF(border, border, border, border), QPageLayout::Millimeter);
}

// memfd_create gives a file that lives only in memory and is closed on exec. On failure m_file
// stays negative, so Path is empty, IsWhole is false and the destructor closes nothing.
PdfInMemory::PdfInMemory() : m_file(::memfd_create("permsim-print", MFD_CLOEXEC)) {}

PdfInMemory::~PdfInMemory()
{
    if (m_file >= 0)
        ::close(m_file);
}

QString PdfInMemory::Path() const
{
    // The engine opens the file by name, and the system's name of an open file opens that file.
    return m_file < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(m_file);
}

bool PdfInMemory::IsWhole() const
{
    // Its head and its tail are all IsWholePdf looks at: the PDF is not read whole.
    constexpr qsizetype kEnd = 1024;
    struct stat info {};
    // A file that was never made, or one whose size cannot be read, counts as not whole.
    if (m_file < 0 || ::fstat(m_file, &info) != 0)
        return false;
    // Reads exactly `length` bytes at `at`, retrying reads interrupted by a signal. An error or an
    // early end gives an empty array, and IsWholePdf rejects that.
    const auto read = [this](off_t at, qsizetype length) {
        QByteArray bytes(length, Qt::Uninitialized);
        qsizetype got = 0;
        while (got < length) {
            const ssize_t part = ::pread(m_file, bytes.data() + got, std::size_t(length - got), at + got);
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0)
                return QByteArray();
            got += part;
        }
        return bytes;
    };
    const qsizetype size = qsizetype(info.st_size);
    // A file of up to 2048 bytes is read whole; a larger one only by its first and last 1024
    // bytes, joined. For example, 5000 bytes reads bytes 0..1023 and 3976..4999.
    return IsWholePdf(size <= 2 * kEnd ? read(0, size) : read(0, kEnd) + read(off_t(size - kEnd), kEnd));
}

bool PdfInMemory::SaveAs(const QString& path, QString* error) const
{
    // The writer gets the descriptor of the file being saved and copies the memory file into it.
    return SaveFileAtomic(
        path, [this](int to) { return CopyAllBytes(m_file, to); }, error);
}

bool IsWholePdf(const QByteArray& bytes)
{
    // Trailing CR and LF are trimmed from a view before the end test, so "...%%EOF\r\n" passes
    // while the prefix is still tested on the untrimmed bytes.
    QByteArrayView end(bytes);
    while (end.endsWith('\n') || end.endsWith('\r'))
        end.chop(1);
    return bytes.startsWith("%PDF-") && end.endsWith("%%EOF");
}

void SetPdfFileChooser(PdfFileChooser chooser) { Chooser() = std::move(chooser); }

std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& name, const PdfFileChosen& chosen)
{
    ModelState& m = Model();
    if (!Chooser()) {
        // The dialog is shown without a loop of its own and reports through `chosen` later, so
        // nullopt here means the answer is still to come.
        auto* dialog = new PdfFileForm(parent, name, chosen);
        dialog->show();
        return std::nullopt;
    }
    QString path = Chooser()(parent, QDir(UserFileStartFolder(m)).filePath(name + QStringLiteral(".pdf")));
    // An empty path is a real answer meaning cancelled, unlike nullopt.
    if (path.isEmpty())
        return path;
    // The suffix is compared case-insensitively: "a.PDF" is kept, while "a" and "a.txt" become
    // "a.pdf" and "a.txt.pdf".
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    return path;
}
