/*
 * Sets up the program's start-up state and undoes it at exit. InitializeApplication names the
 * settings file, records the paper the printer offers (A4 portrait when none is known), makes an
 * empty temporary folder and names the temporary model and graph files in it. CleanUpOnExit
 * deletes that folder, closes the graph windows, resets the model state and puts the recorded
 * paper back on the printer. Both work through the one static QPrinter that ProgramPrinter
 * returns, so InitializeApplication must run first for the paper to be restored.
 */
#include "modSTART.h"

#include "modelstate.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

// The paper the system's default printer (or its first printer) offers.
PaperSetting CurrentPrinterPaper()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no printers the list is empty, value(0) yields a default QPrinterInfo, which is null,
    // so the next check returns an all-zero setting.
    if (info.isNull())
        info = QPrinterInfo(QPrinterInfo::availablePrinters().value(0));
    if (info.isNull())
        return {};
    // Selecting the printer on the shared QPrinter is what makes the layout read next belong to
    // it.
    ProgramPrinter().setPrinterName(info.printerName());
    const QPageLayout layout = ProgramPrinter().pageLayout();
    PaperSetting paper;
    paper.PaperSize = static_cast<qint16>(layout.pageSize().windowsId());
    paper.Orientation = layout.orientation() == QPageLayout::Landscape ? kOrientationLandscape
                                                                       : kOrientationPortrait;
    return paper;
}

void SetProgramPrinterPaper(PaperSetting paper)
{
    QPrinter& printer = ProgramPrinter();
    // A number that maps to no valid size skips setPageSize, so the printer keeps the size it has.
    const QPageSize size(QPageSize::id(paper.PaperSize));
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(paper.Orientation == kOrientationLandscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

}  // namespace

bool InitializeApplication(ModelState& state)
{
    state.SettingsFilePath = state.AppFolder + QStringLiteral("permsim.ini");

    const int printers = CountPrinters();
    // The printer is only asked when one exists; StartupPaperSetting then turns zero fields into
    // A4 and portrait.
    const PaperSetting paper = StartupPaperSetting(printers, printers > 0 ? CurrentPrinterPaper() : PaperSetting{});
    state.StartupPaperSize = paper.PaperSize;
    state.StartupOrientation = paper.Orientation;

    state.TempFolder = state.AppFolder + QStringLiteral("ps6tmp");
    // On failure start-up stops with false, before the temporary file paths are set.
    if (!CreateFreshFolder(state.TempFolder))
        return false;
    state.TempModelFile = state.TempFolder + QStringLiteral("/pmsdtemp.txt");
    state.TempGraphFile = state.TempFolder + QStringLiteral("/pmsdgtmp.txt");
    return true;
}

void CleanUpOnExit(ModelState& state)
{
    // An empty path would name the working folder, which must never be deleted.
    if (!state.TempFolder.isEmpty())
        QDir(state.TempFolder).removeRecursively();

    // A slot whose window is gone holds null, which the cast passes on as null, so only live
    // windows are closed; every slot is cleared either way.
    for (QPointer<QObject>& slot : Windows().GraphWindow) {
        if (auto* window = qobject_cast<QWidget*>(slot.data()))
            window->close();
        slot = nullptr;
    }

    // The paper is copied out first because the reset on the next line clears these fields.
    const PaperSetting startup{state.StartupPaperSize, state.StartupOrientation};
    state = ModelState{};
    if (CountPrinters() > 0)
        SetProgramPrinterPaper(startup);
}

int CountPrinters() { return static_cast<int>(QPrinterInfo::availablePrinterNames().size()); }

QString GetSystemCountryName(const QLocale& locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToString(locale.territory()).toUpper();
}

QString GetDecimalSeparator(const QLocale& locale) { return locale.decimalPoint(); }

// "." gives 0 and "," gives 1; any other separator keeps `current`.
qint16 DecimalCommaFor(const QString& separator, qint16 current)
{
    if (separator == QLatin1String("."))
        return 0;
    if (separator == QLatin1String(","))
        return 1;
    return current;
}

// For example, two printers and {0, landscape} give {A4, landscape}; no printers always give A4
// portrait, whatever `current` holds.
PaperSetting StartupPaperSetting(int printerCount, PaperSetting current)
{
    if (printerCount <= 0)
        return {kPaperA4, kOrientationPortrait};
    if (current.PaperSize == 0)
        current.PaperSize = kPaperA4;
    if (current.Orientation == 0)
        current.Orientation = kOrientationPortrait;
    return current;
}

QPrinter& ProgramPrinter()
{
    static QPrinter printer;
    return printer;
}

// mkdir fails when the path exists. A real folder is then deleted with its contents, while a file
// or a link, even a dangling one, is only removed, so a link's target is left alone. Then mkdir is
// tried once more.
bool CreateFreshFolder(const QString& path)
{
    QDir root;
    if (root.mkdir(path))
        return true;
    const QFileInfo existing(path);
    if (existing.isDir() && !existing.isSymLink())
        QDir(path).removeRecursively();
    else if (existing.exists() || existing.isSymLink())
        QFile::remove(path);
    return root.mkdir(path);
}
