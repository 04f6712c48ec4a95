// The printers that printing offers and the program's printer settings: the installed printers
// by name and a PDF file beside them; the paper, orientation and
// colour mode of the program's printer as paper code, orientation code and colour mode code.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <functional>

struct ModelState;
class QPrinter;
class QWidget;

/// The entry of the printer list that prints into a PDF file.
inline constexpr char kPdfFileEntry[] = "PDF File";

/// @brief The printers of the system; tests put printers of their own in place.
struct PrinterCatalog {
    std::function<QStringList()> Names;                // installed printers in the system's order
    std::function<bool(const QString&)> ReportsColor;  // the printer can print in colour
};
/// The program's catalog: the system's printers until something else is put in place.
PrinterCatalog& Printers();
/// Puts the system's printers back into Printers().
void UseSystemPrinters();

/// The entries of the printer list: the installed printers, then kPdfFileEntry.
QStringList PrinterEntries();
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

/// Readies `printer` to print into the PDF file `path`, with a border of kPrintShiftMm on
/// every side where a printer's page would have its unprintable border.
void PrepareFileOutput(QPrinter& printer, const QString& path);

/// How the PDF file to print into is chosen: from `suggested` (folder and name); an empty
/// answer cancels.
using PdfFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
/// Replaces the chooser (tests need no dialog); an empty one restores the save dialog.
void SetPdfFileChooser(PdfFileChooser chooser);
/// Asks for the PDF file, starting in UserFileStartFolder with `name` and ".pdf"; the chosen
/// folder becomes the last folder. Empty when cancelled.
QString ChoosePdfFile(QWidget* parent, const QString& name);
/// Address space that asking for the PDF file takes beyond the dialog itself: the save dialog
/// lists its folder on a thread of its own, whose stack the system maps when it starts. Bytes.
std::size_t PdfFileChoiceThreadBytes();
