#include "modSTART.h"

#include "exchangefiles.h"
#include "graphsettings.h"
#include "modCASE.h"
#include "modelfile.h"
#include "modelstate.h"
#include "regularfile.h"
#include "tempfolder.h"
#include "textfile.h"

#include "FileSystemUser.h"
#include "FolderHolder.h"
#include "PipeWatchdog.h"
#include "allocationcount.h"
#include "failingcalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A PDF file that its job ended: the file closes with its trailer.
bool IsEndedPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF");
}

// Begins a job on `printer` into the PDF file `path` whose end memory runs short for, as a job
// does that memory ran short for while it printed; null when it ends all the same.
std::unique_ptr<QPainter> JobWhoseEndRanShort(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    auto job = std::make_unique<QPainter>();
    if (!job->begin(&printer))
        return nullptr;
    job->drawText(QPointF(100, 100), QStringLiteral("A job whose end ran short"));
    bool refused = false;
    {
        const MemoryRunsOut noMemory(1);
        try {
            job->end();
        } catch (const std::bad_alloc&) {
            refused = true;
        }
    }
    if (!refused || !job->isActive())
        return nullptr;
    return job;
}

bool IsEmptyFolder(const QString& path)
{
    const QDir folder(path);
    return folder.exists() && folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

}  // namespace

TEST(LocaleQueries, CountryAndDecimalSeparatorOfTheLocale)
{
    struct Row {
        const char* locale;
        const char* country;
        const char* separator;
        qint16 decimalComma;
    };
    const Row rows[] = {
        {"ja_JP", "JAPAN", ".", 0},          {"de_DE", "GERMANY", ",", 1}, {"en_US", "UNITED STATES", ".", 0},
        {"en_GB", "UNITED KINGDOM", ".", 0}, {"fr_FR", "FRANCE", ",", 1},  {"C", "", ".", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const QLocale locale(QString::fromLatin1(row.locale));
        EXPECT_EQ(GetSystemCountryName(locale), QString::fromLatin1(row.country));
        EXPECT_EQ(GetDecimalSeparator(locale), QString::fromLatin1(row.separator));
        EXPECT_EQ(DecimalCommaFor(GetDecimalSeparator(locale), 0), row.decimalComma);
    }
}

TEST(LocaleQueries, OnlyPointAndCommaChangeTheDecimalComma)
{
    struct Row {
        const char* separator;
        qint16 current;
        qint16 result;
    };
    const Row rows[] = {{".", 1, 0}, {",", 0, 1}, {"'", 0, 0}, {"'", 1, 1}, {"", 1, 1}, {"..", 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.separator);
        EXPECT_EQ(DecimalCommaFor(QString::fromLatin1(row.separator), row.current), row.result);
    }
}

TEST(StartupPrinterPage, NoPrinterOrZeroMeansA4Portrait)
{
    struct Row {
        int printers;
        PrinterPage current;
        qint16 paper;
        qint16 orientation;
    };
    const Row rows[] = {
        {0, {0, 0}, kPaperA4, kOrientationPortrait},
        {0, {1, 2}, kPaperA4, kOrientationPortrait},  // no printer: whatever was read
        {2, {0, 0}, kPaperA4, kOrientationPortrait},
        {2, {1, 2}, 1, kOrientationLandscape},  // letter, landscape
        {1, {8, 0}, 8, kOrientationPortrait},
        {1, {0, 2}, kPaperA4, kOrientationLandscape},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        const PrinterPage page = StartupPrinterPage(row.printers, row.current);
        EXPECT_EQ(page.PaperSize, row.paper);
        EXPECT_EQ(page.Orientation, row.orientation);
    }
}

TEST(IsWorkingFileName, NamesTheFilesAStartMakesAndNoOthers)
{
    struct Row {
        const char* name;
        bool working;
    };
    const Row rows[] = {
        {"pmsdtemp.txt", true},
        {"pmsdgtmp.txt", true},
        {"PMSD001.txt", true},
        {"PMSD001G.txt", true},
        {"PMSD12345G.txt", true},  // serials go on past 999
        {"curvefit.txt", true},
        {"deconv.txt", true},
        {"pkauc.txt", true},
        {"invitro.txt", true},
        {"skinperm1.txt", true},
        {"skinperm3.txt", true},
        {"PMSD002.txt.part", true},   // made by WorkingFiles
        {"pmsdtemp.txt.kept", true},  // the file it replaces, until all are in place
        {"pkauc.txt.aB3dE9", true},   // a save file's temporary name
        {"PMSD01.txt", false},        // fewer digits than CaseName writes
        {"PMSD001H.txt", false},
        {"pmsd001.txt", false},
        {"skinperm4.txt", false},
        {"notes.txt", false},
        {"notes.txt.part", false},  // a temporary name of a file that is not a working file
        {"pmsdtemp.txt.part.part", false},
        {"pkauc.txt.aB3dE", false},  // five characters: no save file's name
        {"pmsdtemp.txt.~b3dE9", false},
        {".pmsdtemp.txt", false},
        {"PMSD001.txt\n", false},  // a line end is no part of any name the program makes
        {"pmsdtemp.txt.part\n", false},
        {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsWorkingFileName(QString::fromLatin1(r.name)), r.working);
    }
}

namespace {

// Everything under `path`, the path itself included, looked at without following a link: name,
// type and permissions, owner, and a file's bytes or a link's target.
QStringList Snapshot(const QString& path, const QString& name = QString())
{
    struct stat info {};
    const QByteArray encoded = QFile::encodeName(path);
    if (::lstat(encoded.constData(), &info) != 0)
        return {name + QStringLiteral(": nothing")};
    QString entry = QStringLiteral("%1: mode %2, owner %3").arg(name).arg(info.st_mode, 0, 8).arg(info.st_uid);
    if (S_ISLNK(info.st_mode))
        entry += QStringLiteral(", to ") + QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        entry += file.open(QIODevice::ReadOnly) ? QStringLiteral(", ") + QString::fromLatin1(file.readAll().toHex())
                                                : QStringLiteral(", unreadable");
    }
    QStringList entries{entry};
    if (S_ISDIR(info.st_mode)) {
        for (const QString& inner :
             QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name))
            entries += Snapshot(QDir(path).filePath(inner), name + u'/' + inner);
    }
    return entries;
}

// What an earlier start left: the working files of two cases, the exchange files, files being
// written or replaced when it ended, and a file the program made read-only.
bool MakeLeftFolder(const QString& path)
{
    if (!QDir().mkdir(path))
        return false;
    for (const char* name :
         {"pmsdtemp.txt", "pmsdgtmp.txt", "PMSD001.txt", "PMSD001G.txt", "PMSD1000.txt", "curvefit.txt",
          "skinperm3.txt", "PMSD002.txt.part", "pmsdtemp.txt.kept", "pkauc.txt.aB3dE9"})
        if (!WriteFile(path + u'/' + QLatin1String(name), "left over"))
            return false;
    return QFile::setPermissions(path + QStringLiteral("/PMSD001.txt"), QFile::ReadOwner);
}

}  // namespace

// The folder an earlier start of this program left at the temporary folder's path is emptied and
// taken, closed to other users, and held. Whatever else lies there (the folder of a PERM-SIM that
// runs among it, whatever became of that program's lock file) stays exactly as it was, and so does
// what a link there names; the start says what lies there and what to do, and of a folder that a
// program holds or that it cannot look into, what it knows of it: whose it is, and that it is in
// use or may be.
TEST(CreateFreshFolder, EmptiesOnlyAFolderThatAStartLeft)
{
    struct Row {
        const char* name;
        std::function<bool(const QString& path, const QString& elsewhere)> make;
        const char* told;       // what the reason names; null: the folder is taken
        bool asRoot;            // another user's files: only root can make them
        bool ordinary = false;  // the start runs as an ordinary user, whom the folder's mode stops
        bool held = false;      // a running PERM-SIM holds what lies there
    };
    const Row rows[] = {
        {"nothing", [](const QString&, const QString&) { return true; }, nullptr, false},
        {"a folder a start left", [](const QString& path, const QString&) { return MakeLeftFolder(path); }, nullptr,
         false},
        {"a folder a start left, holding a file of another name",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path) && WriteFile(path + QStringLiteral("/notes.txt"), "the user's");
         },
         "\"notes.txt\"", false},
        {"a folder a start left, holding a folder",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path) && QDir(path).mkpath(QStringLiteral("cases"))
                    && WriteFile(path + QStringLiteral("/cases/PMSD001.txt"), "the user's");
         },
         "\"cases\"", false},
        {"a folder holding a link of a working file's name",
         [](const QString& path, const QString& elsewhere) {
             return QDir().mkdir(path)
                    && QFile::link(elsewhere + QStringLiteral("/keep.txt"), path + QStringLiteral("/pmsdtemp.txt"));
         },
         "\"pmsdtemp.txt\"", false},
        {"a folder a start left that other users may change",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path) && ::chmod(QFile::encodeName(path).constData(), 0777) == 0;
         },
         "other users may change", false},
        {"a folder a start left, that a running program holds",
         [](const QString& path, const QString&) { return MakeLeftFolder(path); },
         "A folder of yours lies there, which a program that runs on this computer holds: the folder is in use", false,
         false, true},
        {"an empty folder that a running program holds",
         [](const QString& path, const QString&) { return QDir().mkdir(path); },
         "A folder of yours lies there, which a program that runs on this computer holds", false, false, true},
        {"a file", [](const QString& path, const QString&) { return WriteFile(path, "the user's"); },
         "A file lies there", false},
        {"a pipe",
         [](const QString& path, const QString&) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "A pipe lies there", false},
        {"a link to a folder",
         [](const QString& path, const QString& elsewhere) { return QFile::link(elsewhere, path); },
         "A link lies there", false},
        {"another user's folder of working files",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path)
                    && ::chown(QFile::encodeName(path).constData(), kAnotherUser, kAnotherUser) == 0;
         },
         "user number 65534", true},
        {"a folder a start left, holding another user's working file",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path)
                    && ::chown(QFile::encodeName(path + QStringLiteral("/curvefit.txt")).constData(), kAnotherUser,
                               kAnotherUser)
                           == 0;
         },
         "\"curvefit.txt\"", true},
        {"another user's folder closed to this user",
         [](const QString& path, const QString&) {
             const QByteArray name = QFile::encodeName(path);
             return MakeLeftFolder(path) && ::chown(name.constData(), kAnotherUser, kAnotherUser) == 0
                    && ::chmod(name.constData(), 0700) == 0;
         },
         "user number 65534) lies there, which PERM-SIM cannot look into (Permission denied), so it cannot tell "
         "whether the folder is in use: it may belong to a PERM-SIM of that user that still runs",
         true, true},
        {"another user's folder of working files, that a program of that user's holds",
         [](const QString& path, const QString&) {
             return MakeLeftFolder(path)
                    && ::chown(QFile::encodeName(path).constData(), kAnotherUser, kAnotherUser) == 0;
         },
         "user number 65534) lies there, which a program that runs on this computer holds", true, false, true},
    };
    {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QString why;
        EXPECT_FALSE(CreateFreshFolder(root.filePath(QStringLiteral("missing/ps6tmp")), why));
        EXPECT_TRUE(why.contains(QLatin1String("No such file or directory"))) << why.toStdString();
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows of another user's files come last.
        if (r.asRoot && ::geteuid() != 0)
            GTEST_SKIP() << "only root can make another user's files";
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkdir(elsewhere));
        ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/keep.txt"), "not the program's"));
        const QString path = root.filePath(QStringLiteral("ps6tmp"));
        ASSERT_TRUE(r.make(path, elsewhere));
        // The program folder lets every user in.
        if (r.ordinary) {
            ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        }
        const QStringList before = Snapshot(root.path());
        const QStringList named = Snapshot(elsewhere);
        std::optional<testsupport::FolderHolder> holder;
        if (r.held) {
            holder.emplace(path);
            ASSERT_TRUE(holder->Hold());
        }

        QString why;
        std::optional<FileSystemUser> ordinary;
        if (r.ordinary)
            ordinary.emplace(kOrdinaryUser);
        const bool made = CreateFreshFolder(path, why);
        ordinary.reset();
        EXPECT_EQ(made, r.told == nullptr) << why.toStdString();
        if (made) {
            EXPECT_TRUE(IsEmptyFolder(path));
            // Nobody but this user can put a file or a link into it.
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, 0700u);
            // Held for as long as the program runs.
            EXPECT_TRUE(testsupport::HeldByAProgram(path));
        } else {
            EXPECT_EQ(Snapshot(root.path()), before);
            EXPECT_TRUE(why.contains(QLatin1String(r.told))) << why.toStdString();
            EXPECT_TRUE(why.contains(QLatin1String("then start PERM-SIM again"))) << why.toStdString();
            // No PERM-SIM holds a folder here: none is named.
            EXPECT_FALSE(why.contains(QLatin1String("Another PERM-SIM"))) << why.toStdString();
        }
        EXPECT_EQ(Snapshot(elsewhere), named);
    }
}

TEST(InitializeApplication, ReadsTheSettingsAndMakesTheTemporaryFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ModelState state;
    state.AppFolder = root.path() + u'/';
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("permsim.ini")),
                          "[Calculation]\r\nInterval=4\r\nMesh=2\r\nError=1\r\nWeight1=1\r\nWeight2=0\r\n"
                          "Weight3=2\r\nFick=1\r\n[File]\r\nPath=/data/cases\r\n"));
    QString told = QStringLiteral("left from before");
    ASSERT_TRUE(InitializeApplication(state, &told));
    EXPECT_EQ(told, QString());

    EXPECT_EQ(state.SettingsFilePath, state.AppFolder + QStringLiteral("permsim.ini"));
    EXPECT_EQ(state.CalcOptions.IntervalIndex, 4);
    EXPECT_EQ(state.CalcOptions.MeshIndex, 2);
    EXPECT_EQ(state.CalcOptions.ErrorType, 1);
    EXPECT_EQ(state.CalcOptions.WeightDistribution, 1);
    EXPECT_EQ(state.CalcOptions.WeightPk, 0);
    EXPECT_EQ(state.CalcOptions.WeightRelease, 2);
    EXPECT_EQ(state.CalcOptions.FickTerms, 1);
    EXPECT_EQ(state.OutputInterval, 300.0);  // 5 min
    EXPECT_EQ(state.MeshCount, 40);
    EXPECT_EQ(state.LastFolder, QStringLiteral("/data/cases"));
    EXPECT_EQ(state.FmtExponent, QStringLiteral("0.00000E+00"));
    if (CountPrinters() == 0) {
        EXPECT_EQ(state.StartupPaperSize, kPaperA4);
        EXPECT_EQ(state.StartupOrientation, kOrientationPortrait);
    }
    EXPECT_TRUE(IsEmptyFolder(state.AppFolder + QStringLiteral("ps6tmp")));
    EXPECT_EQ(state.TempModelFile, state.AppFolder + QStringLiteral("ps6tmp/pmsdtemp.txt"));
}

TEST(InitializeApplication, WithoutSettingsFileTheDefaultsApply)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ModelState state;
    state.AppFolder = root.path() + u'/';
    ASSERT_TRUE(InitializeApplication(state));
    EXPECT_EQ(state.CalcOptions.WeightPk, 2);
    EXPECT_EQ(state.CalcOptions.IntervalIndex, 0);
    EXPECT_EQ(state.OutputInterval, 3600.0);
    EXPECT_EQ(state.MeshCount, 10);
    EXPECT_EQ(state.LastFolder, state.AppFolder + QStringLiteral("samples"));
}

// What another user may put at the settings file's path in a program folder they may change (a
// pipe, a link) never holds the start up and is not read: the defaults apply and the user is told.
TEST(InitializeApplication, ASettingsFileThatIsNotTheUsersIsToldAndNeverWaitedOn)
{
    struct Row {
        const char* what;
        std::function<bool(const QString& settings, const QString& elsewhere)> make;
        const char* reason;
    };
    const Row rows[] = {
        {"a pipe",
         [](const QString& settings, const QString&) {
             return ::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0;
         },
         "it is a pipe"},
        {"a link",
         [](const QString& settings, const QString& elsewhere) {
             return WriteFile(elsewhere, "[Calculation]\r\nMesh=2\r\n[File]\r\nPath=/planted\r\n")
                    && QFile::link(elsewhere, settings);
         },
         "it is a link"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ModelState state;
        state.AppFolder = root.path() + u'/';
        const QString settings = root.filePath(QStringLiteral("permsim.ini"));
        ASSERT_TRUE(r.make(settings, root.filePath(QStringLiteral("elsewhere.ini"))));
        testsupport::PipeWatchdog watchdog(settings);
        QString told;
        ASSERT_TRUE(InitializeApplication(state, &told));
        watchdog.Done();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(state.CalcOptions.MeshIndex, 0);
        EXPECT_EQ(state.MeshCount, 10);
        EXPECT_EQ(state.LastFolder, state.AppFolder + QStringLiteral("samples"));
        EXPECT_TRUE(told.contains(settings)) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(r.reason))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("PERM-SIM starts with its default settings."))) << told.toStdString();
    }
}

// Weights outside their lists in a hand-edited settings file become what the Options dialog
// shows for them, so fits use the weight the user sees.
TEST(InitializeApplication, OutOfRangeWeightsBecomeTheDialogsChoice)
{
    struct Row {
        const char* weights;
        qint16 release, pk, distribution;
    };
    const Row rows[] = {
        {"Weight1=7\r\nWeight2=7\r\nWeight3=7\r\n", 2, 2, 0},
        {"Weight1=-1\r\nWeight2=-1\r\nWeight3=3\r\n", 2, 2, 0},
        {"Weight1=2\r\nWeight2=1\r\nWeight3=0\r\n", 0, 1, 2},  // in range: kept
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weights);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ModelState state;
        state.AppFolder = root.path() + u'/';
        ASSERT_TRUE(
            WriteFile(root.filePath(QStringLiteral("permsim.ini")), QByteArray("[Calculation]\r\n") + row.weights));
        ASSERT_TRUE(InitializeApplication(state));
        EXPECT_EQ(state.CalcOptions.WeightRelease, row.release);
        EXPECT_EQ(state.CalcOptions.WeightPk, row.pk);
        EXPECT_EQ(state.CalcOptions.WeightDistribution, row.distribution);
        EXPECT_EQ(state.CaseWeightRelease, row.release);
        EXPECT_EQ(state.CaseWeightPk, row.pk);
        EXPECT_EQ(state.CaseWeightDistribution, row.distribution);
    }
}

TEST(CleanUpOnExit, RemovesTheFolderClosesGraphWindowsAndEmptiesTheState)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ModelState state;
    state.AppFolder = root.path() + u'/';
    ASSERT_TRUE(InitializeApplication(state));
    ASSERT_TRUE(WriteFile(state.TempFolder + QStringLiteral("/PMSD001.txt"), "case"));
    const QString temp = state.TempFolder;

    QWidget graphA;
    QWidget graphB;
    graphA.show();
    graphB.show();
    Windows().GraphWindow[0] = &graphA;
    Windows().GraphWindow[3] = &graphB;

    CleanUpOnExit(state);
    EXPECT_FALSE(QDir(temp).exists());
    EXPECT_FALSE(graphA.isVisible());
    EXPECT_FALSE(graphB.isVisible());
    for (const QPointer<QObject>& slot : Windows().GraphWindow)
        EXPECT_TRUE(slot.isNull());
    EXPECT_TRUE(state == ModelState{});
}

TEST(CleanUpOnExit, WithoutTemporaryFolderDeletesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("keep.txt")), "x"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    ModelState state;  // never initialised: no temporary folder
    CleanUpOnExit(state);
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("keep.txt"))));
}

// In a program folder that other users may change, one of them can put a link to any folder, or a
// folder of their own, at the path of "ps6tmp" while the program runs. Then no working file is
// written through that path, by any writer, and the exit leaves what lies there as it is and says
// so; the files the program made go with the folder it made.
TEST(CleanUpOnExit, NothingIsWrittenOrRemovedThroughWhatReplacedTheTemporaryFolder)
{
    enum class Replacement { Link, Folder };
    const std::pair<const char*, Replacement> replacements[] = {{"a link to another folder", Replacement::Link},
                                                                {"another folder", Replacement::Folder}};
    for (const auto& [replacementName, replacement] : replacements) {
        SCOPED_TRACE(replacementName);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ModelState state;
        state.AppFolder = root.path() + u'/';
        ASSERT_TRUE(InitializeApplication(state));
        const QString temp = state.TempFolder;
        const QString outside = root.filePath(QStringLiteral("case.pmsd"));
        ASSERT_TRUE(WriteFile(outside, "a case"));
        ASSERT_TRUE(WriteFile(temp + QStringLiteral("/PMSD001.txt"), "the first case"));

        const QString moved = root.filePath(QStringLiteral("ps6tmp.moved"));
        ASSERT_TRUE(QDir().rename(temp, moved));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        if (replacement == Replacement::Link) {
            ASSERT_TRUE(QDir().mkdir(elsewhere));
            ASSERT_TRUE(QFile::link(elsewhere, temp));
        } else {
            ASSERT_TRUE(QDir().mkdir(temp));
        }
        const QString kept = replacement == Replacement::Link ? elsewhere : temp;
        ASSERT_TRUE(WriteFile(kept + QStringLiteral("/keep.txt"), "not the program's"));
        ASSERT_TRUE(WriteFile(kept + QStringLiteral("/PMSD001.txt"), "not the program's"));

        const QString caseFile = temp + QStringLiteral("/PMSD001.txt");
        const std::pair<const char*, std::function<bool()>> writers[] = {
            {"SaveFileBytesAtomic", [&] { return SaveFileBytesAtomic(state.TempModelFile, "bytes"); }},
            {"StoreModelFile", [&] { return StoreModelFile(state, state.TempModelFile, false).ok; }},
            {"WriteGraphSettingsFile", [&] { return WriteGraphSettingsFile(state.TempGraphFile, state); }},
            {"WritePkAucExchange", [&] { return WritePkAucExchange(state).ok; }},
            {"CopyCaseFile into the folder",
             [&] {
                 QString message;
                 return CopyCaseFile(outside, caseFile, message);
             }},
            {"CopyCaseFile out of the folder",
             [&] {
                 QString message;
                 return CopyCaseFile(caseFile, root.filePath(QStringLiteral("copy.pmsd")), message)
                        || QFile::exists(root.filePath(QStringLiteral("copy.pmsd")));
             }},
            {"WorkingFiles::Write",
             [&] {
                 FileBytes bytes;
                 QString message;
                 WorkingFiles files;
                 return ReadWholeFile(outside, 1 << 20, bytes).ok
                        && files.Write(bytes.View(), outside, caseFile, message) && files.PutInPlace(message);
             }},
        };
        for (const auto& [writerName, write] : writers) {
            SCOPED_TRACE(writerName);
            EXPECT_FALSE(write());
        }
        QStringList names = QDir(kept).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        EXPECT_EQ(names, QStringList({QStringLiteral("PMSD001.txt"), QStringLiteral("keep.txt")}));
        QFile caseKept(kept + QStringLiteral("/PMSD001.txt"));
        ASSERT_TRUE(caseKept.open(QIODevice::ReadOnly));
        EXPECT_EQ(caseKept.readAll(), QByteArray("not the program's"));

        const QString told = CleanUpOnExit(state);
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(temp))) << told.toStdString();
        EXPECT_EQ(QDir(kept).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
        EXPECT_EQ(QFileInfo(temp).isSymLink(), replacement == Replacement::Link);
        EXPECT_TRUE(IsEmptyFolder(moved));
    }
}

namespace {

// What may lie at the temporary folder's path when a start makes its folder.
enum class Before { Nothing, LeftFolder, HeldFolder };

struct StartRow {
    const char* name;
    Before before;
};
constexpr StartRow kStartRows[] = {
    {"nothing", Before::Nothing},
    {"a folder a start left", Before::LeftFolder},
    {"a folder a start left, that a running PERM-SIM holds", Before::HeldFolder},
};

// The steps by which a start checks, holds and notes its folder: the calls it makes on the files
// of the program folder `root` that FailingCalls numbers.
constexpr unsigned kFolderSteps = FailingCalls::Open | FailingCalls::Fstat | FailingCalls::Flock;

}  // namespace

// A start runs only with a folder that it holds, and never takes a folder that a running PERM-SIM
// holds. Each step of checking, holding and noting the folder fails in turn, and every step from
// each one on: the start then either holds an empty folder, noted as the temporary folder, or
// does not run, says why, notes nothing and leaves what lay there exactly as it was (where nothing
// lay, at most the empty folder it made).
TEST(CreateFreshFolder, RunsOnlyWithAFolderItHoldsUnderEveryFailingStep)
{
    for (const StartRow& r : kStartRows) {
        SCOPED_TRACE(r.name);
        int count = 0;
        {
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            const QString path = root.filePath(QStringLiteral("ps6tmp"));
            ASSERT_TRUE(r.before == Before::Nothing || MakeLeftFolder(path));
            std::optional<testsupport::FolderHolder> holder;
            if (r.before == Before::HeldFolder) {
                holder.emplace(path);
                ASSERT_TRUE(holder->Hold());
            }
            QString why;
            const FailingCalls counted(root.path(), kFolderSteps, 0, false, EIO);
            EXPECT_EQ(CreateFreshFolder(path, why), r.before != Before::HeldFolder) << why.toStdString();
            count = counted.Seen();
        }
        ASSERT_GE(count, 3);
        for (int first = 1; first <= count; ++first) {
            for (const bool onward : {false, true}) {
                SCOPED_TRACE(testing::Message() << "step " << first << (onward ? " on" : " alone"));
                QTemporaryDir root;
                ASSERT_TRUE(root.isValid());
                const QString path = root.filePath(QStringLiteral("ps6tmp"));
                ASSERT_TRUE(r.before == Before::Nothing || MakeLeftFolder(path));
                std::optional<testsupport::FolderHolder> holder;
                if (r.before == Before::HeldFolder) {
                    holder.emplace(path);
                    ASSERT_TRUE(holder->Hold());
                }
                const QStringList before = Snapshot(root.path());
                QString why;
                bool made = false;
                {
                    const FailingCalls failing(root.path(), kFolderSteps, first, onward, EIO);
                    made = CreateFreshFolder(path, why);
                    EXPECT_GT(failing.Failed(), 0);
                }
                const QString file = path + QStringLiteral("/pmsdtemp.txt");
                if (made) {
                    EXPECT_NE(r.before, Before::HeldFolder);
                    EXPECT_TRUE(IsEmptyFolder(path));
                    EXPECT_TRUE(testsupport::HeldByAProgram(path));
                    EXPECT_NE(TempFolderFilePath(file), file);
                    LetGoTempFolder(path);
                } else {
                    EXPECT_FALSE(why.isEmpty());
                    EXPECT_EQ(TempFolderFilePath(file), file);
                    // The empty folder the start made may stay, for the next start to take.
                    if (r.before == Before::Nothing && QFileInfo::exists(path)) {
                        EXPECT_TRUE(IsEmptyFolder(path));
                    } else {
                        EXPECT_EQ(Snapshot(root.path()), before);
                    }
                }
            }
        }
    }
}

// Another folder of this user's swapped into the temporary folder's place while the start checks
// and notes its folder, before each of its steps in turn, as another process of this user, or
// another user allowed to change the program folder, could. The folder noted is the one the start
// checked or made, so the folder swapped in never loses a file: the start refuses it for the file
// it holds that PERM-SIM never makes, or the exit finds it at the path in place of the folder
// noted, leaves it as it is and says so.
TEST(CreateFreshFolder, AFolderSwappedIntoPlaceMeanwhileKeepsItsFiles)
{
    for (const StartRow& r : kStartRows) {
        if (r.before == Before::HeldFolder)
            continue;
        SCOPED_TRACE(r.name);
        int count = 0;
        {
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            const QString path = root.filePath(QStringLiteral("ps6tmp"));
            ASSERT_TRUE(r.before == Before::Nothing || MakeLeftFolder(path));
            QString why;
            const FailingCalls counted(root.path(), kFolderSteps, 0, false, EIO);
            ASSERT_TRUE(CreateFreshFolder(path, why)) << why.toStdString();
            count = counted.Seen();
            LetGoTempFolder(path);
        }
        ASSERT_GE(count, 1);
        for (int step = 1; step <= count; ++step) {
            SCOPED_TRACE(testing::Message() << "swapped before step " << step);
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            const QString path = root.filePath(QStringLiteral("ps6tmp"));
            ASSERT_TRUE(r.before == Before::Nothing || MakeLeftFolder(path));
            const QString swapped = root.filePath(QStringLiteral("mine"));
            ASSERT_TRUE(QDir().mkdir(swapped));
            ASSERT_TRUE(WriteFile(swapped + QStringLiteral("/PMSD001.txt"), "the user's case"));
            ASSERT_TRUE(WriteFile(swapped + QStringLiteral("/notes.txt"), "the user's notes"));
            const QStringList mine = Snapshot(swapped);
            bool didSwap = false;
            QString why;
            bool made = false;
            {
                FailingCalls seen(root.path(), kFolderSteps, 0, false, EIO);
                seen.RunBefore(step, [&] {
                    QDir().rename(path, root.filePath(QStringLiteral("ps6tmp.moved")));
                    didSwap = QDir().rename(swapped, path);
                });
                made = CreateFreshFolder(path, why);
            }
            ASSERT_TRUE(didSwap);
            ModelState state;
            state.TempFolder = path;
            if (made) {
                const QString file = path + QStringLiteral("/PMSD001.txt");
                EXPECT_TRUE(TempFolderFilePath(file).isEmpty());
                const QString told = CleanUpOnExit(state);
                EXPECT_TRUE(told.contains(QLatin1String("was replaced while PERM-SIM ran"))) << told.toStdString();
            } else {
                EXPECT_TRUE(why.contains(QLatin1String("\"notes.txt\""))) << why.toStdString();
                EXPECT_TRUE(CleanUpOnExit(state).isEmpty());
            }
            EXPECT_EQ(Snapshot(path), mine);
        }
    }
}

// A file or a folder that the user drops into the temporary folder while PERM-SIM runs is not the
// program's: the exit removes only the working files, leaves the folder with what the user put
// there, and names it.
TEST(CleanUpOnExit, WhatTheUserPutIntoTheFolderStaysWithTheFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ModelState state;
    state.AppFolder = root.path() + u'/';
    ASSERT_TRUE(InitializeApplication(state));
    const QString temp = state.TempFolder;
    for (const char* working : {"pmsdtemp.txt", "pmsdgtmp.txt", "PMSD001.txt", "PMSD001G.txt", "curvefit.txt"})
        ASSERT_TRUE(WriteFile(temp + u'/' + QLatin1String(working), "the program's"));
    ASSERT_TRUE(WriteFile(temp + QStringLiteral("/notes.txt"), "the user's notes"));
    ASSERT_TRUE(QDir(temp).mkpath(QStringLiteral("cases")));
    ASSERT_TRUE(WriteFile(temp + QStringLiteral("/cases/PMSD001.txt"), "the user's case"));
    const QStringList dropped =
        Snapshot(temp + QStringLiteral("/cases")) + Snapshot(temp + QStringLiteral("/notes.txt"));

    const QString told = CleanUpOnExit(state);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(temp))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("\"cases\", \"notes.txt\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("removed only its own files"))) << told.toStdString();
    QStringList left = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("cases"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(Snapshot(temp + QStringLiteral("/cases")) + Snapshot(temp + QStringLiteral("/notes.txt")), dropped);
    // The next start does not take such a folder either.
    QString why;
    EXPECT_FALSE(CreateFreshFolder(temp, why));
    EXPECT_TRUE(why.contains(QLatin1String("\"cases\", \"notes.txt\""))) << why.toStdString();
}

// A job whose end memory ran short for is kept with its printer: ending it fails while memory is
// still short, keeping it, and ends it, its file whole, once memory is back.
TEST(UnendedPrintJob, IsKeptWhileMemoryIsShortAndEndedOnceItIsBack)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("kept.pdf"));
    auto printer = std::make_unique<QPrinter>();
    std::unique_ptr<QPainter> job = JobWhoseEndRanShort(*printer, pdf);
    ASSERT_NE(job, nullptr);
    const QPrinter* kept = printer.get();
    KeepUnendedPrintJob(job.release(), printer.release());
    bool endedShort = true;
    {
        const MemoryRunsOut noMemory(1);
        endedShort = EndUnendedPrintJob();
    }
    EXPECT_FALSE(endedShort);
    EXPECT_TRUE(kept->paintingActive());
    EXPECT_FALSE(IsEndedPdf(pdf));

    EXPECT_TRUE(EndUnendedPrintJob());
    EXPECT_TRUE(IsEndedPdf(pdf));
    // Nothing is kept any more.
    EXPECT_TRUE(EndUnendedPrintJob());
}

// The end of the application ends a job still kept, or, while memory is still short for its end,
// lets it go with its printer rather than end or delete either; the program's printer goes, and
// the next one is a new one.
TEST(UnendedPrintJob, TheEndOfTheApplicationEndsItOrLetsItGo)
{
    for (const bool memoryBack : {true, false}) {
        SCOPED_TRACE(memoryBack ? "memory back" : "memory still short");
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString pdf = folder.filePath(QStringLiteral("kept.pdf"));
        auto printer = std::make_unique<QPrinter>();
        std::unique_ptr<QPainter> job = JobWhoseEndRanShort(*printer, pdf);
        ASSERT_NE(job, nullptr);
        const QPainter* kept = job.get();
        const QPrinter* jobPrinter = printer.get();
        KeepUnendedPrintJob(job.release(), printer.release());
        ProgramPrinter().setDocName(QStringLiteral("before the end"));
        if (memoryBack) {
            ReleaseProgramPrinter();
        } else {
            const MemoryRunsOut noMemory(1);
            ReleaseProgramPrinter();
        }
        EXPECT_EQ(IsEndedPdf(pdf), memoryBack);
        if (!memoryBack) {
            // Let go: neither ended nor deleted.
            EXPECT_TRUE(kept->isActive());
            EXPECT_TRUE(jobPrinter->paintingActive());
        }
        EXPECT_NE(ProgramPrinter().docName(), QStringLiteral("before the end"));
        EXPECT_TRUE(EndUnendedPrintJob());
    }
}
