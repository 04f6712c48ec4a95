// A long case opened, or switched to, under a real address-space limit: the program runs in a
// child process of its own, whose address space is limited to what it holds plus a headroom
// just before the command. At every headroom the read is refused with the reason, the message
// is shown and the program goes on (or, with room enough, the case is read and shown), and the
// child ends normally. The child keeps the allocators the program has: Qt's message box takes
// its memory from the C library, which the memory reserve does not serve.
#include "AddressSpaceLimit.h"
#include "RoadFixture.h"

#include "ProgramMain.h"

#include "defaults.h"
#include "graphsettings.h"
#include "graphvalues.h"
#include "modelfile.h"
#include "paths.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The child's command, headroom and case, as "open 65536 /path/long.pmsd".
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

enum class Road { Open, TabSwitch };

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

// The child: the main window, its memory reserve kept as the program keeps it, and one command
// that reads the long case under the address-space limit.
class LimitedRoad : public RoadTest {
public:
    LimitedRoad(Road road, std::size_t headroom, QString longCase)
        : m_road(road), m_headroom(headroom), m_longCase(std::move(longCase))
    {
    }

    void TestBody() override
    {
        UseDesktopIconTheme();
        KeepMemoryReserve();
        const auto noHandler = qScopeGuard([] { std::set_new_handler(nullptr); });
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
            // The event loop waits, as after any command: the room and the reserve are taken
            // again when they can be, and when they cannot, that is told.
            for (int i = 0; i < 3; ++i) {
                emit QAbstractEventDispatcher::instance()->aboutToBlock();
                QApplication::processEvents();
            }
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
    Road m_road;
    std::size_t m_headroom;
    QString m_longCase;
};

// In the child, its one test.
const bool g_childRegistered = [] {
    const QStringList words = QString::fromLocal8Bit(qgetenv(kChildVariable)).split(QLatin1Char(' '));
    if (words.size() != 3)
        return false;
    const Road road = words[0] == QLatin1String("open") ? Road::Open : Road::TabSwitch;
    const std::size_t headroom = words[1].toULongLong();
    const QString longCase = words[2];
    ::testing::RegisterTest("LimitedRoad", "Child", nullptr, nullptr, __FILE__, __LINE__,
                            [=]() -> ::testing::Test* { return new LimitedRoad(road, headroom, longCase); });
    return true;
}();

struct Limit {
    Road road;
    int headroomKiB;
};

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
    environment.insert(QString::fromLatin1(kChildVariable),
                       QStringLiteral("%1 %2 %3")
                           .arg(limit.road == Road::Open ? QStringLiteral("open") : QStringLiteral("switch"))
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
    // The refusal told (the child checks its text), or the case shown.
    const QStringList lines = output.split(QLatin1Char('\n'));
    const bool told = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QString::fromStdString(kTold)) && line.endsWith(kNoMemory);
    });
    EXPECT_TRUE(told || lines.contains(QString::fromStdString(kShown))) << output.toStdString();
}

// Every 64 KiB from none to a megabyte, where a message box takes its memory, and then a few
// megabytes.
std::vector<Limit> Limits()
{
    std::vector<Limit> limits;
    for (const Road road : {Road::Open, Road::TabSwitch}) {
        for (int kib = 0; kib <= 1024; kib += 64)
            limits.push_back({road, kib});
        for (const int mib : {2, 4, 10})
            limits.push_back({road, mib * 1024});
    }
    return limits;
}

std::string LimitName(const ::testing::TestParamInfo<Limit>& info)
{
    return std::string(info.param.road == Road::Open ? "Open_" : "TabSwitch_") + std::to_string(info.param.headroomKiB)
           + "KiB";
}

INSTANTIATE_TEST_SUITE_P(Headrooms, AddressSpaceLimitTest, ::testing::ValuesIn(Limits()), LimitName);

}  // namespace
