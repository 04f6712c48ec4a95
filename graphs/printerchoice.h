// The printers that printing offers and the program's printer settings: the installed printers
// by name and a PDF file beside them; the paper, orientation and
// colour mode of the program's printer as paper code, orientation code and colour mode code.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct ModelState;
class QPrinter;
class QWidget;

/// The entry of the printer list that prints into a PDF file.
inline constexpr char kPdfFileEntry[] = "PDF File";
/// Every step of Print (its dialog, a choice in it, the PDF file asked for, the job) is refused
/// with this when memory runs short for it.
inline constexpr char kNoMemoryToPrint[] = "There is not enough memory to print.";

/// @brief The printers of the system; tests put printers of their own in place.
struct PrinterCatalog {
    std::function<QStringList()> Names;                // installed printers in the system's order
    std::function<bool(const QString&)> ReportsColor;  // the printer can print in colour
    // The print queue of the printer takes jobs now; unset, or a queue that cannot be asked,
    // counts as taking them.
    std::function<bool(const QString&)> AcceptsJobs;
};
/// The program's catalog: the system's printers until something else is put in place.
PrinterCatalog& Printers();
/// Puts the system's printers back into Printers().
void UseSystemPrinters();

/// The entries of the printer list: the installed printers, then kPdfFileEntry.
QStringList PrinterEntries();
/// True when the printer `name` is among the installed printers now (Printers()).
bool IsInstalledPrinter(const QString& name);
/// True unless the print queue of the printer `name` refuses jobs now (Printers()), as one that
/// its administrator set to reject them does: such a queue takes a job and prints nothing.
bool PrinterAcceptsJobs(const QString& name);
/// True when `entry` is the PDF file entry.
bool IsPdfEntry(const QString& entry);
/// The entry of the printer that `printer` prints on (kPdfFileEntry for a PDF file).
QString EntryOfPrinter(const QPrinter& printer);
/// Makes `entry` the printer that `printer` prints on. True when the entry can print in
/// colour (a PDF file can).
bool SelectPrinterEntry(QPrinter& printer, const QString& entry);

/// Paper code, orientation (1 portrait, 2 landscape) and colour mode (1 monochrome, 2 colour)
/// of `printer`, and their setters. A paper the printer refuses leaves its former paper and
/// gives false.
qint16 PaperCodeOf(const QPrinter& printer);
bool SetPaperCode(QPrinter& printer, qint16 code);
qint16 OrientationOf(const QPrinter& printer);
void SetOrientation(QPrinter& printer, qint16 orientation);
qint16 ColorModeOf(const QPrinter& printer);
void SetColorMode(QPrinter& printer, qint16 mode);

/// A new printer for one print job, set as `settings` is: the printer or PDF file it prints on,
/// its paper, orientation, margins, colour mode and resolution. A printer whose print engine
/// failed to write once writes nothing ever after, so no job prints on a printer of an earlier one.
std::unique_ptr<QPrinter> JobPrinter(const QPrinter& settings);

/// Readies `printer` to print into the PDF file `path`, with a border of kPrintShiftMm on
/// every side where a printer's page would have its unprintable border.
void PrepareFileOutput(QPrinter& printer, const QString& path);

/// @brief The PDF of a print job, made in memory first: the file it is for is written only with
/// the whole PDF, through the atomic save (SaveFileAtomic), so that a job that fails leaves no
/// part of a file and the file it would have replaced as it was, and its failure has a reason.
/// The print engine reports no failure of its own writes.
class PdfInMemory {
public:
    PdfInMemory();
    ~PdfInMemory();
    PdfInMemory(const PdfInMemory&) = delete;
    PdfInMemory& operator=(const PdfInMemory&) = delete;
    /// The name under which the print engine writes the PDF (PrepareFileOutput); empty when no
    /// room for it could be made.
    QString Path() const;
    /// True when the PDF made is whole (IsWholePdf of its head and tail).
    bool IsWhole() const;
    /// Writes the PDF made into the file `path` through the atomic save, copied block by block:
    /// a PDF of any size takes no more memory than a block. False, with the reason in `error`,
    /// when it could not be written; the file at `path` is then as it was.
    bool SaveAs(const QString& path, QString* error) const;

private:
    int m_file = -1;
};

/// True when `bytes` are a whole PDF file: "%PDF-" first, "%%EOF" last (an end of line after it
/// aside), as the print engine ends a file once every page is written.
bool IsWholePdf(const QByteArray& bytes);

/// How a test chooses the PDF file to print into, from `suggested` (folder and name), in place
/// of the PDF file dialog; an empty answer cancels.
using PdfFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
/// Replaces the PDF file dialog by `chooser` (tests need no dialog); an empty one restores it.
void SetPdfFileChooser(PdfFileChooser chooser);
/// What is done with the PDF file chosen: its path, ending in ".pdf".
using PdfFileChosen = std::function<void(const QString& path)>;
/// Asks for the PDF file, starting in UserFileStartFolder with `name` and ".pdf" (the job makes
/// its folder the last folder once the file is printed). Shows the PDF file dialog over `parent` and returns nothing
/// at once, so that no loop of a dialog runs inside the command that asks: its Save calls
/// `chosen` once the dialog is closed, its Cancel nothing. With a test's chooser in place, its
/// answer (empty when cancelled).
std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& name, const PdfFileChosen& chosen);
