// A long case opened, or switched to, under a real address-space limit: the program runs in a
// child process of its own, whose address space is limited to what it holds plus a headroom
// just before the command. At every headroom the read is refused with the reason, the message
// is shown and the program goes on (or, with room enough, the case is read and shown), and the
// child ends normally. The child keeps the allocators the program has: Qt's message box takes
// its memory from the C library, which the memory reserve does not serve. Print to a PDF file,
// of a case and of a graph window, through the PDF file dialog that asks for the file (answered,
// or given up), likewise prints or is refused with the reason, and the program goes on; so does
// the job when the limit is set only as it starts, once its file is chosen.
#include "AddressSpaceLimit.h"
#include "RoadFixture.h"

#include "FileLists.h"
#include "GraphButtons.h"
#include "PdfFileForm.h"
#include "ProgramMain.h"
#include "frmGRAPH.h"
#include "frmPRINT.h"
#include "printerchoice.h"

#include "defaults.h"
#include "graphsettings.h"
#include "graphvalues.h"
#include "modelfile.h"
#include "paths.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The child's command, headroom and case, as "open 65536 /path/long.pmsd"; the commands are
// "open", "switch", and Print to a PDF file as "print-case", "print-graph" (the file chosen),
// "print-case-given-up", "print-graph-given-up" (the save dialog given up) and
// "print-case-job-start", "print-graph-job-start" (the limit set only as the job starts, once its
// file is chosen).
constexpr const char* kChildVariable = "PERMSIM_LIMITED_CHILD";
// The long case: 336 h with an output every minute, on a mesh of 50 divisions (mesh choice 3),
// with results: a file of about 18 MB, read into far more than the memory reserve.
constexpr int kLongLastTime = 336 * 60;
constexpr qint16 kOneMinute = 5;
constexpr qint16 kMesh50 = 3;
// The nodes of the depth profiles that the drug has reached; the deeper ones hold zeros.
constexpr std::size_t kDrugReached = 3;
const QString kLongCase = QStringLiteral("long.pmsd");
const QString kNoMemory = QStringLiteral("could not be read: there is not enough memory to read it");
// What the child tells its parent, each on a line of its own: the text of each message shown,
// or that the case was read and shown.
const std::string kTold = "told: ";
const std::string kShown = "shown";
// What the child tells of a print: that the PDF file was written.
const std::string kPrinted = "printed";
const QString kNoMemoryToPrint = QStringLiteral("There is not enough memory to print.");

enum class Road { Open, TabSwitch, PrintCase, PrintGraph };

// Each road with its command for the child and its name among the tests.
const struct {
    Road road;
    bool givenUp;
    const char* command;
    const char* name;
    bool atJobStart = false;
} kCommands[] = {
    {Road::Open, false, "open", "Open"},
    {Road::TabSwitch, false, "switch", "TabSwitch"},
    {Road::PrintCase, false, "print-case", "PrintCase"},
    {Road::PrintGraph, false, "print-graph", "PrintGraph"},
    {Road::PrintCase, true, "print-case-given-up", "PrintCaseGivenUp"},
    {Road::PrintGraph, true, "print-graph-given-up", "PrintGraphGivenUp"},
    {Road::PrintCase, false, "print-case-job-start", "PrintCaseJobStart", true},
    {Road::PrintGraph, false, "print-graph-job-start", "PrintGraphJobStart", true},
};

// Writes the long case to `path`, its numbers with six significant digits as the engine writes
// them.
bool WriteLongCase(const QString& path)
{
    ModelState s;
    SetModelDefaults(s, PrinterPage{});
    s.CalcOptions.IntervalIndex = kOneMinute;
    s.CalcOptions.MeshIndex = kMesh50;
    ApplyCalcOptions(s);
    s.Schedule.CalcLength = kLongLastTime / 60;
    s.LastTimeIndex = kLongLastTime;
    NormaliseCaseForFile(s, true);
    const auto number = [](std::size_t i) { return double(100000 + i * 7919 % 900000) / 1e6; };
    for (std::vector<double>* course : TimeCourses(s))
        for (std::size_t j = 0; j < course->size(); ++j)
            (*course)[j] = number(j);
    for (Array2D<double>* profile : {&s.FormulationProfileA, &s.SkinProfileA, &s.ViableProfileA})
        for (std::size_t k = 0; k < profile->Extent0(); ++k)
            for (std::size_t j = 0; j < profile->Extent1(); ++j)
                (*profile)(k, j) = k < kDrugReached ? number(k * 24001 + j) : 0;
    WorkOutGraphValues(s);
    return WriteModelFile(s, path, true).ok;
}

// The icon theme that a desktop's platform gives Qt, and the offscreen one does not: the first
// message box reads its index to find its icon, which takes more memory than the box itself.
void UseDesktopIconTheme()
{
    QStringList paths;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        paths.append(data + QStringLiteral("/icons"));
    QIcon::setThemeSearchPaths(paths + QIcon::themeSearchPaths());
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

// Closes each message box that comes up as soon as the event loop runs, noting its text.
class MessageCloser {
public:
    MessageCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            m_told.append(box->text());
            box->done(QMessageBox::Ok);
        });
        m_timer.start();
    }
    const QStringList& Told() const { return m_told; }

private:
    QTimer m_timer;
    QStringList m_told;
};

// Answers the PDF file dialog that Print shows, as a user does once it is up: `path` typed
// into it and Save, or Cancel when `path` is empty. False when no dialog is up.
bool AnswerPdfFileDialog(const QString& path)
{
    auto* dialog = qobject_cast<PdfFileForm*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
        return false;
    if (path.isEmpty()) {
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return true;
    }
    const QFileInfo file(path);
    if (!dialog->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(file.path()))
        return false;
    dialog->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(file.completeBaseName());
    dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    return true;
}

// Lets the event loop run as it does once a command returns: the room and the reserve are taken
// again when they can be, and when they cannot, that is told.
void WaitAsTheEventLoopDoes()
{
    for (int i = 0; i < 3; ++i) {
        emit QAbstractEventDispatcher::instance()->aboutToBlock();
        QApplication::processEvents();
    }
}

// The child: the main window, its memory reserve kept as the program keeps it, and one command
// that reads the long case, or prints, under the address-space limit.
class LimitedRoad : public RoadTest {
public:
    LimitedRoad(Road road, bool givenUp, bool atJobStart, std::size_t headroom, QString longCase)
        : m_road(road), m_givenUp(givenUp), m_atJobStart(atJobStart), m_headroom(headroom),
          m_longCase(std::move(longCase))
    {
    }

    void TestBody() override
    {
        UseDesktopIconTheme();
        // As the program does at its start.
        KeepMemoryReserve();
        const auto noHandler = qScopeGuard([] { std::set_new_handler(nullptr); });
        if (m_road == Road::PrintCase || m_road == Road::PrintGraph) {
            Print();
            return;
        }
        QPointer<frmFOPEN> open;
        if (m_road == Road::Open) {
            Click(QStringLiteral("cmdOpen(0)"));
            open = FileOpenForm();
            const QFileInfo file(m_longCase);
            ASSERT_TRUE(open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(file.path()));
            ASSERT_TRUE(open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(file.fileName()));
        } else {
            // The long case in a second tab, shown once; then the first case again.
            ASSERT_TRUE(QFile::copy(m_longCase, FilePath(kLongCase)));
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdAdd"));
            Click(QStringLiteral("cmdOpen(0)"));
            OpenInDialog(kLongCase);
            ASSERT_EQ(Model().LastTimeIndex, kLongLastTime);
            Tabs()->setCurrentIndex(0);
            QApplication::processEvents();
            ASSERT_EQ(Model().CurrentCase, 1);
        }
        const ModelState before = Model();
        const QString title = m_form->windowTitle();
        // The file read: the case file, or the second case's working file.
        const QString read = QFileInfo(m_road == Road::Open
                                           ? m_longCase
                                           : TabFilePathsIn(Model().TempFolder, Tabs()->tabText(1)).ModelPath)
                                 .fileName();

        MessageCloser closer;
        std::optional<testsupport::AddressSpaceLimit> limit(std::in_place, m_headroom);
        ASSERT_TRUE(limit->Set());
        // Twice, as a user tries again: the second time, the room and the reserve that the
        // first let go may not have been taken back.
        bool shown = false;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            SCOPED_TRACE(attempt);
            const qsizetype toldBefore = closer.Told().size();
            if (m_road == Road::Open) {
                open->cmdOpen_Click();
            } else {
                Tabs()->setCurrentIndex(1);
                // The refusal is told, or the case shown, once the event loop runs again.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return closer.Told().size() != toldBefore || Model().CurrentCase == 2; }, 120000));
            }
            WaitAsTheEventLoopDoes();
            shown = closer.Told().size() == toldBefore;
            if (shown) {
                // Room enough: the case is read and shown.
                EXPECT_EQ(Model().LastTimeIndex, kLongLastTime);
                EXPECT_EQ(Model().CurrentCase, Tabs()->count());
                EXPECT_EQ(Tabs()->currentIndex(), Tabs()->count() - 1);
            } else {
                EXPECT_EQ(closer.Told()[toldBefore], '"' + read + "\" " + kNoMemory);
                for (qsizetype i = toldBefore + 1; i < closer.Told().size(); ++i)
                    EXPECT_TRUE(closer.Told()[i].startsWith(QStringLiteral("PERM-SIM is short of memory.")))
                        << closer.Told()[i].toStdString();
                EXPECT_TRUE(Model() == before);
                EXPECT_EQ(m_form->windowTitle(), title);
                EXPECT_EQ(Tabs()->currentIndex(), 0);
            }
        }
        limit.reset();
        for (const QString& text : closer.Told())
            std::cout << kTold << text.toStdString() << '\n';
        if (shown)
            std::cout << kShown << '\n';
        std::cout.flush();
        if (open != nullptr)
            open->cmdCancel_Click();
    }

private:
    // Print to a PDF file, from File > Print... of the case on its result step or of the graph
    // window of the long case, through the program's own save dialog for the file; or, with the
    // limit set as the job starts, with the file chosen in place of that dialog.
    void Print()
    {
        // No printer: the list offers the PDF file alone, whatever the machine has installed.
        Printers() = {[] { return QStringList(); }, [](const QString&) { return false; }, {}};
        std::optional<testsupport::AddressSpaceLimit> limit;
        QString chosen;
        bool limitAtChoice = m_atJobStart;
        if (m_atJobStart) {
            // Asked just before the job runs: the job, from its printer on, runs under the limit.
            SetPdfFileChooser([&](QWidget*, const QString&) {
                if (std::exchange(limitAtChoice, false))
                    limit.emplace(m_headroom);
                return chosen;
            });
        } else {
            SetPdfFileChooser(nullptr);
        }
        QAction* print = m_form->MenuItem(QStringLiteral("FilePrint"));
        if (m_road == Road::PrintCase) {
            Click(QStringLiteral("cmdNext"));
            Click(QStringLiteral("cmdNext"));
        } else {
            ASSERT_TRUE(QFile::copy(m_longCase, FilePath(kLongCase)));
            Click(QStringLiteral("cmdOpen(0)"));
            OpenInDialog(kLongCase);
            ASSERT_EQ(Model().LastTimeIndex, kLongLastTime);
            cmdG_Click(0);
            ASSERT_NE(GraphWindowOf(0), nullptr);
            print = GraphWindowOf(0)->findChild<QAction*>(QStringLiteral("FilePrint"));
        }
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());
        const QString pdf = FilePath(QStringLiteral("printed.pdf"));
        const int tabs = Tabs()->count();
        const QString title = m_form->windowTitle();

        MessageCloser closer;
        // File > Print..., Print and the file answered; then the event loop waits, as after any
        // command.
        const auto printToPdf = [&](const QString& answer) {
            chosen = answer;
            print->trigger();
            if (frmPRINT* dialog = OpenGraphDialog<frmPRINT>()) {
                dialog->cmdOK->click();
                // The file dialog is up unless memory ran short for it, which is told.
                if (!m_atJobStart && !AnswerPdfFileDialog(answer)) {
                    WaitAsTheEventLoopDoes();
                    EXPECT_FALSE(closer.Told().isEmpty()) << "neither the PDF file dialog nor a refusal came up";
                }
            }
            WaitAsTheEventLoopDoes();
        };
        if (!m_atJobStart) {
            limit.emplace(m_headroom);
            ASSERT_TRUE(limit->Set());
        }
        printToPdf(m_givenUp ? QString() : pdf);
        ASSERT_TRUE(limit && limit->Set());
        const bool printed = QFileInfo(pdf).size() > 0;
        const qsizetype toldUnderTheLimit = closer.Told().size();
        limit.reset();
        // Memory back, the next print prints: a refused job leaves the printer free.
        if (!printed && !m_givenUp) {
            if (frmPRINT* dialog = OpenGraphDialog<frmPRINT>())
                dialog->close();
            // Into another file: the refused job may have left its file, which would be asked about.
            const QString again = FilePath(QStringLiteral("again.pdf"));
            printToPdf(again);
            EXPECT_GT(QFileInfo(again).size(), 0);
            EXPECT_EQ(closer.Told().size(), toldUnderTheLimit) << closer.Told().join(QLatin1Char('|')).toStdString();
        }
        // Printed, or refused with the reason; either way the cases are as they were. The warning
        // that memory is short may follow.
        // Refused before printing began, or once it had, naming the file.
        const QString refusedWhilePrinting =
            kNoMemoryToPrint + QStringLiteral(" The printout may be incomplete:\n") + QDir::toNativeSeparators(pdf);
        const auto refused = [&](const QString& told) {
            return told == kNoMemoryToPrint || told == refusedWhilePrinting;
        };
        if (!printed && !m_givenUp) {
            ASSERT_FALSE(closer.Told().isEmpty());
            EXPECT_TRUE(refused(closer.Told()[0])) << closer.Told()[0].toStdString();
        }
        for (const QString& told : closer.Told())
            EXPECT_TRUE(refused(told) || told.startsWith(QStringLiteral("PERM-SIM is short of memory.")))
                << told.toStdString();
        EXPECT_FALSE(printed && m_givenUp);
        EXPECT_EQ(Tabs()->count(), tabs);
        EXPECT_EQ(m_form->windowTitle(), title);
        // Each message on one line.
        for (const QString& text : closer.Told())
            std::cout << kTold << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString() << '\n';
        if (printed)
            std::cout << kPrinted << '\n';
        std::cout.flush();
    }

    Road m_road;
    bool m_givenUp;
    bool m_atJobStart;
    std::size_t m_headroom;
    QString m_longCase;
};

// In the child, its one test.
const bool g_childRegistered = [] {
    const QStringList words = QString::fromLocal8Bit(qgetenv(kChildVariable)).split(QLatin1Char(' '));
    if (words.size() != 3)
        return false;
    for (const auto& command : kCommands) {
        if (words[0] != QLatin1String(command.command))
            continue;
        const std::size_t headroom = words[1].toULongLong();
        const QString longCase = words[2];
        ::testing::RegisterTest(
            "LimitedRoad", "Child", nullptr, nullptr, __FILE__, __LINE__,
            [=, road = command.road, givenUp = command.givenUp, atJobStart = command.atJobStart]() -> ::testing::Test* {
                return new LimitedRoad(road, givenUp, atJobStart, headroom, longCase);
            });
        return true;
    }
    return false;
}();

struct Limit {
    Road road;
    int headroomKiB;
    bool givenUp = false;
    bool atJobStart = false;
};

const auto& CommandOf(const Limit& limit)
{
    for (const auto& command : kCommands)
        if (command.road == limit.road && command.givenUp == limit.givenUp && command.atJobStart == limit.atJobStart)
            return command;
    return kCommands[0];
}

class AddressSpaceLimitTest : public ::testing::TestWithParam<Limit> {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(WriteLongCase(s_folder->filePath(kLongCase)));
    }
    static void TearDownTestSuite() { s_folder.reset(); }
    static std::unique_ptr<QTemporaryDir> s_folder;
};

std::unique_ptr<QTemporaryDir> AddressSpaceLimitTest::s_folder;

TEST_P(AddressSpaceLimitTest, TheRefusalIsToldAndTheProgramGoesOn)
{
    const Limit limit = GetParam();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("%1 %2 %3")
                                                                .arg(QLatin1String(CommandOf(limit).command))
                                                                .arg(qint64(limit.headroomKiB) * 1024)
                                                                .arg(s_folder->filePath(kLongCase)));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LimitedRoad.Child")});
    // A bound on a child that hangs, far above what it takes.
    ASSERT_TRUE(child.waitForFinished(300000)) << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child was ended by a signal:\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    const QStringList lines = output.split(QLatin1Char('\n'));
    if (limit.road == Road::PrintCase || limit.road == Road::PrintGraph) {
        // Printed, given up, or the refusal told: the child checks which.
        const bool refused = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.startsWith(QString::fromStdString(kTold) + kNoMemoryToPrint);
        });
        EXPECT_TRUE(lines.contains(QString::fromStdString(kPrinted)) || limit.givenUp || refused)
            << output.toStdString();
        return;
    }
    // The refusal told (the child checks its text), or the case shown.
    const bool told = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QString::fromStdString(kTold)) && line.endsWith(kNoMemory);
    });
    EXPECT_TRUE(told || lines.contains(QString::fromStdString(kShown))) << output.toStdString();
}

// Every 64 KiB from none to a megabyte, where a message box takes its memory, and then a few
// megabytes; for every road.
std::vector<Limit> Limits()
{
    std::vector<Limit> limits;
    for (const Road road : {Road::Open, Road::TabSwitch}) {
        for (int kib = 0; kib <= 1024; kib += 64)
            limits.push_back({road, kib});
        for (const int mib : {2, 4, 10})
            limits.push_back({road, mib * 1024});
    }
    for (const Road road : {Road::PrintCase, Road::PrintGraph}) {
        for (const bool givenUp : {false, true}) {
            for (int kib = 0; kib <= 1024; kib += 64)
                limits.push_back({road, kib, givenUp});
            for (const int mib : {2, 4, 10})
                limits.push_back({road, mib * 1024, givenUp});
        }
        // The limit set only as the job starts: below and above the room for messages, which the
        // job is given.
        for (int kib = 0; kib <= 1024; kib += 128)
            limits.push_back({road, kib, false, true});
        for (const int mib : {2, 4, 8, 10})
            limits.push_back({road, mib * 1024, false, true});
    }
    return limits;
}

std::string LimitName(const ::testing::TestParamInfo<Limit>& info)
{
    return std::string(CommandOf(info.param).name) + "_" + std::to_string(info.param.headroomKiB) + "KiB";
}

// Names a limit in the test's messages, rather than its bytes.
void PrintTo(const Limit& limit, std::ostream* os)
{
    *os << CommandOf(limit).name << " at " << limit.headroomKiB << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Headrooms, AddressSpaceLimitTest, ::testing::ValuesIn(Limits()), LimitName);

}  // namespace
