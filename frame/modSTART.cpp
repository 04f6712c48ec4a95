#include "modSTART.h"

#include "captions.h"
#include "defaults.h"
#include "exchangefiles.h"
#include "fileatpath.h"
#include "modCASE.h"
#include "modelstate.h"
#include "settingsfile.h"
#include "tempfolder.h"
#include "textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only this user may enter the temporary folder, so nobody else can put a file or a link into it.
constexpr mode_t kTempFolderMode = 0700;

// What the user is told of the file names `names` found where they do not belong: the first few.
QString SomeNames(QStringList names)
{
    constexpr qsizetype kNamesTold = 3;
    names.sort();
    QStringList told;
    for (qsizetype i = 0; i < std::min(names.size(), kNamesTold); ++i)
        told.append(QStringLiteral("\"%1\"").arg(names[i]));
    if (names.size() > kNamesTold)
        told.append(QStringLiteral("%1 more").arg(names.size() - kNamesTold));
    return told.join(QStringLiteral(", "));
}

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

bool InitializeApplication(ModelState& state, QString* settingsUnread, QString* noTempFolder)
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
    QString why;
    if (!CreateFreshFolder(state.TempFolder, why)) {
        if (noTempFolder)
            *noTempFolder = why;
        return false;
    }
    state.TempModelFile = state.TempFolder + QStringLiteral("/pmsdtemp.txt");
    state.TempGraphFile = state.TempFolder + QStringLiteral("/pmsdgtmp.txt");
    return true;
}

QString CleanUpOnExit(ModelState& state)
{
    QString left;
    const TempFolderEnd end = RemoveTempFolder(state.TempFolder, IsWorkingFileName);
    const QString folder = QDir::toNativeSeparators(state.TempFolder);
    if (end.Replaced)
        left = QStringLiteral("The temporary folder\n%1\nwas replaced while PERM-SIM ran: what lies there now is not "
                              "the folder PERM-SIM made, so PERM-SIM leaves it as it is.")
                   .arg(folder);
    else if (!end.Kept.isEmpty())
        left = QStringLiteral("The temporary folder\n%1\nholds files PERM-SIM did not make (%2), so PERM-SIM removed "
                              "only its own files and leaves the folder with those files. Move them to another "
                              "folder: PERM-SIM starts only with a temporary folder that holds nothing else.")
                   .arg(folder, SomeNames(end.Kept));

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

namespace {

// The program's printer, made on first use.
QPrinter* g_programPrinter = nullptr;
// The painter of a job whose end memory ran short for, and the printer it paints on.
QPainter* g_unendedJob = nullptr;
QPrinter* g_unendedPrinter = nullptr;
// A job that memory was still short for at the end of the application, and its printer: let go,
// as ending or deleting either could need memory that is not there.
QPainter* g_jobLetGo = nullptr;
QPrinter* g_printerLetGo = nullptr;

}  // namespace

QPrinter& ProgramPrinter()
{
    // Released while the application object still exists, which its print engine needs.
    if (g_programPrinter == nullptr) {
        g_programPrinter = new QPrinter;
        qAddPostRoutine(ReleaseProgramPrinter);
    }
    return *g_programPrinter;
}

void KeepUnendedPrintJob(QPainter* job, QPrinter* printer)
{
    g_unendedJob = job;
    g_unendedPrinter = printer;
}

bool EndUnendedPrintJob() noexcept
{
    if (g_unendedJob == nullptr)
        return true;
    try {
        g_unendedJob->end();
    } catch (const std::bad_alloc&) {
        return false;
    }
    delete std::exchange(g_unendedJob, nullptr);
    delete std::exchange(g_unendedPrinter, nullptr);
    return true;
}

void ReleaseProgramPrinter() noexcept
{
    if (!EndUnendedPrintJob()) {
        g_jobLetGo = std::exchange(g_unendedJob, nullptr);
        g_printerLetGo = std::exchange(g_unendedPrinter, nullptr);
    }
    delete std::exchange(g_programPrinter, nullptr);
}

namespace {

// True when the `length` bytes at `name` are `text`.
bool NameIs(const char* name, std::size_t length, const char* text)
{
    return length == std::strlen(text) && std::memcmp(name, text, length) == 0;
}

// True when the `length` bytes at `name` end with `suffix`.
bool NameEndsWith(const char* name, std::size_t length, const char* suffix)
{
    const std::size_t size = std::strlen(suffix);
    return length >= size && std::memcmp(name + length - size, suffix, size) == 0;
}

// True when the `length` bytes at `name` are the name of a working file as it is in use.
bool IsWorkingFileInUse(const char* name, std::size_t length)
{
    // A case's file and its graph settings file: "PMSD", the serial of CaseName (which keeps every
    // digit past 999), "G" for the graph settings, ".txt".
    if (length > 4 && std::memcmp(name, "PMSD", 4) == 0 && NameEndsWith(name, length, ".txt")) {
        std::size_t end = length - 4;
        if (name[end - 1] == 'G')
            --end;
        std::size_t digits = 0;
        for (std::size_t i = 4; i < end && name[i] >= '0' && name[i] <= '9'; ++i)
            ++digits;
        if (digits >= 3 && 4 + digits == end)
            return true;
    }
    for (const char* working :
         {"pmsdtemp.txt", "pmsdgtmp.txt", kCurveFitExchangeFile, kDeconvolutionExchangeFile, kPkAucExchangeFile,
          kInVitroExchangeFile, kSkinPermExchangeFile[0], kSkinPermExchangeFile[1], kSkinPermExchangeFile[2]})
        if (NameIs(name, length, working))
            return true;
    return false;
}

// True when `c` is an ASCII letter or digit.
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool IsWorkingFileName(const char* name, std::size_t length)
{
    if (IsWorkingFileInUse(name, length))
        return true;
    // A working file made under a temporary name while it is written or replaced: by WorkingFiles,
    // or by a save file, which adds a dot and six letters or digits. The three endings exclude one
    // another: each puts its dot at another place.
    std::size_t aside = 0;
    if (NameEndsWith(name, length, kWorkingPartSuffix))
        aside = std::strlen(kWorkingPartSuffix);
    else if (NameEndsWith(name, length, kWorkingKeptSuffix))
        aside = std::strlen(kWorkingKeptSuffix);
    else if (length >= 7 && name[length - 7] == '.') {
        aside = 7;
        for (std::size_t i = length - 6; i < length; ++i)
            if (!IsLetterOrDigit(name[i]))
                aside = 0;
    }
    return aside > 0 && length > aside && IsWorkingFileInUse(name, length - aside);
}

bool IsWorkingFileName(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return !name.contains(QChar(0)) && IsWorkingFileName(bytes.constData(), std::size_t(bytes.size()));
}

namespace {

// Whose the folder of `owner` (its st_uid) is, as the user is told it: "yours", or the user named.
QString FolderOwner(uid_t owner) { return owner == ::geteuid() ? QStringLiteral("yours") : FileOwnerName(owner); }

// What the user is told of a folder of the user `owner` at the temporary folder's path that this
// start holds: no program that runs holds it, as a running PERM-SIM holds its own.
QString AnotherUsersFolder(uid_t owner)
{
    return QStringLiteral("A folder of %1 lies there, perhaps left by a PERM-SIM that user started from this "
                          "program folder. PERM-SIM removes only a temporary folder that it made for you. Ask that "
                          "user or the computer's administrator to remove the folder or move it elsewhere, then start "
                          "PERM-SIM again.")
        .arg(FileOwnerName(owner));
}

// What the user is told of a folder of the user `owner` at the temporary folder's path that this
// start cannot open (`failed` the error), so it cannot tell whether a program holds it: the
// working folder of that user's PERM-SIM that runs, whose lock file was removed, looks just so.
QString AnotherUsersUnopenedFolder(uid_t owner, int failed)
{
    return QStringLiteral("A folder of %1 lies there, which PERM-SIM cannot look into (%2), so it cannot tell "
                          "whether the folder is in use: it may belong to a PERM-SIM of that user that still runs "
                          "from this program folder, whose working files it holds. Once no PERM-SIM of that user "
                          "runs from this program folder, that user or the computer's administrator may remove the "
                          "folder or move it elsewhere, and not before; then start PERM-SIM again.")
        .arg(FileOwnerName(owner), QString::fromLocal8Bit(std::strerror(failed)));
}

// Holds the open folder `folder` (`info` its status) for this run: an flock lock on the folder
// itself, which its own descriptor keeps until the exit lets it go or the program ends, however it
// ends. Neither a lock file removed or replaced nor a name changed undoes it, so a later start
// meets it for as long as this program runs. False, with the reason in `why`, when another program
// holds the folder, or when no lock can be had on it.
bool HoldFolder(int folder, const struct stat& info, QString& why)
{
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
        return true;
    const int error = errno;
    if (error == EWOULDBLOCK) {
        // Any program may hold the folder so; what is known is whose the folder is, and that it is
        // in use.
        why = QStringLiteral("A folder of %1 lies there, which a program that runs on this computer holds: the folder "
                             "is in use, so PERM-SIM leaves it as it is. A PERM-SIM started from this program folder "
                             "holds its temporary folder so for as long as it runs. Wait until that program has ended, "
                             "then start PERM-SIM again.")
                  .arg(FolderOwner(info.st_uid));
        return false;
    }
    why = QStringLiteral("PERM-SIM cannot hold it as its own: %1. %2")
              .arg(QString::fromLocal8Bit(std::strerror(error)), ProgramFolderAdvice(error));
    return false;
}

// Empties the open folder `folder` (`info` its status) when it is one that this start made, or
// that an earlier start made and left: this user's, closed to other users, and holding nothing but
// regular files of this user's with working-file names. Only the names looked at are removed, each
// in the folder held, so a file put there meanwhile by another process of this user stays. False,
// with the reason and what the user can do in `why`, for any other folder, left as it is.
bool EmptyLeftFolder(int folder, const struct stat& info, QString& why)
{
    if (info.st_uid != ::geteuid()) {
        why = AnotherUsersFolder(info.st_uid);
        return false;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = QStringLiteral("A folder that other users may change lies there, which PERM-SIM did not make. Move "
                             "that folder elsewhere or rename it, then start PERM-SIM again.");
        return false;
    }
    FolderEntries entries;
    if (const int error = ListFolderEntries(folder, IsWorkingFileName, entries); error != 0) {
        why = QStringLiteral("The folder that lies there cannot be read: %1.")
                  .arg(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (!entries.Others.isEmpty()) {
        why = QStringLiteral("A folder lies there that holds files PERM-SIM did not make (%1), so PERM-SIM leaves "
                             "it as it is. Move those files to another folder, or rename the folder, then start "
                             "PERM-SIM again.")
                  .arg(SomeNames(entries.Others));
        return false;
    }
    for (const QByteArray& name : entries.Working) {
        if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT) {
            why = QStringLiteral("The files that an earlier PERM-SIM left in it cannot be removed: %1.")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    if (::fchmod(folder, kTempFolderMode) != 0) {
        why = QStringLiteral("Other users cannot be kept out of it: %1.")
                  .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// Why the folder at `name` cannot be opened (`failed` the error), looked at where it lies.
QString UnopenedFolderReason(const QByteArray& name, int failed)
{
    struct stat at {};
    if (::lstat(name.constData(), &at) != 0)
        return QString::fromLocal8Bit(std::strerror(errno)) + u'.';
    if (S_ISLNK(at.st_mode))
        return QStringLiteral("A link lies there, which PERM-SIM did not make and does not follow. Remove or rename "
                              "the link, then start PERM-SIM again.");
    if (S_ISDIR(at.st_mode) && at.st_uid != ::geteuid())
        return AnotherUsersUnopenedFolder(at.st_uid, failed);
    if (S_ISDIR(at.st_mode))
        return QStringLiteral("The folder that lies there cannot be read: %1.")
            .arg(QString::fromLocal8Bit(std::strerror(failed)));
    QString what = S_ISREG(at.st_mode) ? QStringLiteral("a file") : FileKindName(at.st_mode);
    what[0] = what[0].toUpper();
    return QStringLiteral("%1 lies there, which PERM-SIM did not make. Move it elsewhere or rename it, then start "
                          "PERM-SIM again.")
        .arg(what);
}

}  // namespace

bool CreateFreshFolder(const QString& path, QString& why)
{
    // What an earlier start of this process noted there is let go, as a run that ended without its
    // clean-up lets it go: this start then takes it over as it would take over that run's.
    LetGoTempFolder(path);
    const QByteArray name = QFile::encodeName(path);
    const bool made = ::mkdir(name.constData(), kTempFolderMode) == 0;
    if (made)
        NoteFolderMadeForSignal(name.constData());
    else if (errno != EEXIST) {
        const int error = errno;
        why = QStringLiteral("PERM-SIM cannot make it: %1. %2")
                  .arg(WriteFailureReason(error), ProgramFolderAdvice(error));
        return false;
    }
    // One descriptor from the check to the exit: the folder checked, held and emptied here is the
    // one noted, whatever lies at the path meanwhile. What lies there is looked at where it lies,
    // never through a link, and kept unless it is a folder this start made or an earlier one left.
    const int folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (folder < 0) {
        why = UnopenedFolderReason(name, errno);
        return false;
    }
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno)) + u'.';
        ::close(folder);
        return false;
    }
    if (!HoldFolder(folder, info, why) || !EmptyLeftFolder(folder, info, why)) {
        ::close(folder);
        return false;
    }
    NoteTempFolder(path, folder, info);
    return true;
}
