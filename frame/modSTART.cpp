#include "modSTART.h"

#include "captions.h"
#include "defaults.h"
#include "modelstate.h"
#include "settingsfile.h"
#include "tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <cerrno>

#include <sys/stat.h>

namespace {

void SetProgramPrinterPaper(PrinterPage paper)
{
    QPrinter& printer = ProgramPrinter();
    const QPageSize size(QPageSize::id(paper.PaperSize));
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(paper.Orientation == kOrientationLandscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

}  // namespace

bool InitializeApplication(ModelState& state, QString* settingsUnread)
{
    state.SettingsFilePath = state.AppFolder + kSettingsFileName;
    LoadDisplayResources(state);

    const int printers = CountPrinters();
    const PrinterPage printerPage = printers > 0 ? CurrentPrinterPage() : PrinterPage{};
    SetModelDefaults(state, printerPage);
    ClearResultArrays(state);

    const PrinterPage startup = StartupPrinterPage(printers, printerPage);
    state.StartupPaperSize = startup.PaperSize;
    state.StartupOrientation = startup.Orientation;

    // A settings file that cannot be read leaves the defaults, as a missing one does; the user
    // learns why their settings are not there.
    QString unread;
    if (!ReadCalcOptionsSettings(state, unread))
        unread = QStringLiteral("%1.\n\nPERM-SIM starts with its default settings.").arg(unread);
    if (settingsUnread)
        *settingsUnread = unread;
    QString sameFile;  // told above
    ReadLastFolderSetting(state, sameFile);
    ApplyCalcOptions(state);

    state.TempFolder = state.AppFolder + QStringLiteral("ps6tmp");
    if (!CreateFreshFolder(state.TempFolder))
        return false;
    state.TempModelFile = state.TempFolder + QStringLiteral("/pmsdtemp.txt");
    state.TempGraphFile = state.TempFolder + QStringLiteral("/pmsdgtmp.txt");
    return true;
}

QString CleanUpOnExit(ModelState& state)
{
    QString left;
    if (!RemoveTempFolder(state.TempFolder))
        left = QStringLiteral("The temporary folder\n%1\nwas replaced while PERM-SIM ran: what lies there now is not "
                              "the folder PERM-SIM made, so PERM-SIM leaves it as it is.")
                   .arg(QDir::toNativeSeparators(state.TempFolder));

    for (QPointer<QObject>& slot : Windows().GraphWindow) {
        if (auto* window = qobject_cast<QWidget*>(slot.data()))
            window->close();
        slot = nullptr;
    }

    const PrinterPage startup{state.StartupPaperSize, state.StartupOrientation};
    state = ModelState{};
    if (CountPrinters() > 0)
        SetProgramPrinterPaper(startup);
    return left;
}

int CountPrinters() { return static_cast<int>(QPrinterInfo::availablePrinterNames().size()); }

QString GetSystemCountryName(const QLocale& locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToString(locale.territory()).toUpper();
}

QString GetDecimalSeparator(const QLocale& locale) { return locale.decimalPoint(); }

qint16 DecimalCommaFor(const QString& separator, qint16 current)
{
    if (separator == QLatin1String("."))
        return 0;
    if (separator == QLatin1String(","))
        return 1;
    return current;
}

PrinterPage StartupPrinterPage(int printerCount, PrinterPage current)
{
    if (printerCount <= 0)
        return {kPaperA4, kOrientationPortrait};
    if (current.PaperSize == 0)
        current.PaperSize = kPaperA4;
    if (current.Orientation == 0)
        current.Orientation = kOrientationPortrait;
    return current;
}

PrinterPage CurrentPrinterPage()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        info = QPrinterInfo(QPrinterInfo::availablePrinters().value(0));
    if (info.isNull())
        return {};
    ProgramPrinter().setPrinterName(info.printerName());
    const QPageLayout layout = ProgramPrinter().pageLayout();
    PrinterPage page;
    page.PaperSize = static_cast<qint16>(layout.pageSize().windowsId());
    page.Orientation = layout.orientation() == QPageLayout::Landscape ? kOrientationLandscape : kOrientationPortrait;
    return page;
}

QPrinter& ProgramPrinter()
{
    // Made on first use and released while the application object still exists, which its
    // print engine needs.
    static QPrinter* printer = nullptr;
    if (!printer) {
        printer = new QPrinter;
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}

bool CreateFreshFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only this user may enter the folder, so nobody else can put a file or a link into it.
    constexpr mode_t kOwnerOnly = 0700;
    if (::mkdir(name.constData(), kOwnerOnly) != 0
        && (errno != EEXIST || !RemoveWithoutFollowingLinks(path) || ::mkdir(name.constData(), kOwnerOnly) != 0))
        return false;
    return NoteTempFolder(path);
}
