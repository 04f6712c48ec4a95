#include "ProgramMain.h"

#include "AddressSpaceLimit.h"
#include "CaseFixture.h"
#include "EventWait.h"
#include "FolderHolder.h"
#include "FrameHooks.h"
#include "HangBound.h"
#include "InstanceLock.h"
#include "PeakMemory.h"
#include "QuitSignals.h"
#include "StartCrashes.h"
#include "ThreadRefusal.h"
#include "failingcalls.h"
#include "failingthreads.h"
#include "fileatpath.h"
#include "fillingdisk.h"
#include "frmOPTN.h"
#include "frmSPACE.h"
#include "frmTITLE.h"
#include "frmVINFO.h"
#include "memoryreserve.h"
#include "modelstate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSemaphore>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "shotfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Title window times for the tests, in milliseconds: none, or one that never runs out while
// a test looks at the title window (the test then runs the timer out itself).
constexpr int kNoTitleMs = 0;
constexpr int kHeldTitleMs = 3600 * 1000;
// A step of the program (start-up, exit) may take seconds on a loaded machine.
constexpr int kProcessStepMs = kEventWaitMs;

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs the program in this process from a fresh program folder.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    void TearDown() override
    {
        if (MainForm* window = MainWindow())
            window->close();
        ASSERT_EVENTUALLY(MainWindow() == nullptr);
        ASSERT_EVENTUALLY(TitleWindow() == nullptr);
    }

    QString TempPath() const { return m_folder.filePath(QStringLiteral("ps6tmp")); }

    // Starts the program and waits for its main window.
    void StartToMainWindow()
    {
        ASSERT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::Started);
        ASSERT_EVENTUALLY(MainWindow() != nullptr && MainWindow()->isVisible());
        ASSERT_EVENTUALLY(TitleWindow() == nullptr);
    }

    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(ProgramRun, TitleWindowComesFirstThenTheMainWindow)
{
    // However long the start-up takes, the title window's time has not run out yet.
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    ASSERT_NE(TitleWindow(), nullptr);
    EXPECT_TRUE(TitleWindow()->isVisible());
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(TitleWindow()->close());  // the start cannot be cut short
    EXPECT_EQ(Model().AppFolder, QDir(m_folder.path()).absolutePath() + u'/');
    EXPECT_EQ(Model().TempFolder, Model().AppFolder + QStringLiteral("ps6tmp"));
    EXPECT_EQ(Model().TempModelFile, Model().TempFolder + QStringLiteral("/pmsdtemp.txt"));
    EXPECT_EQ(Model().TempGraphFile, Model().TempFolder + QStringLiteral("/pmsdgtmp.txt"));
    EXPECT_EQ(Model().SettingsFilePath, Model().AppFolder + QStringLiteral("permsim.ini"));
    QCoreApplication::processEvents();
    EXPECT_EQ(MainWindow(), nullptr);

    // The time runs out: the title window makes way for the main window.
    TitleWindow()->tmrShow->start(0);
    ASSERT_EVENTUALLY(MainWindow() != nullptr && MainWindow()->isVisible());
    ASSERT_EVENTUALLY(TitleWindow() == nullptr);
    // The load ends with the first case.
    EXPECT_EQ(MainWindow()->windowTitle(), QStringLiteral("PERM-SIM(R) Version 6.1 - PMSD001"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QDir(TempPath()).exists());
}

// A quit signal handled while the title window is up, even before the event loop has begun
// (showing the title window dispatches pending events): the start is cleaned up and the
// event loop is never entered.
TEST_F(ProgramRun, QuitBeforeTheMainWindowCleansUpAndEnds)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    ASSERT_TRUE(QDir(TempPath()).exists());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);  // the title's hourglass
    EXPECT_FALSE(ProgramHasEnded());
    QuitFromSignal();
    EXPECT_TRUE(ProgramHasEnded());
    EXPECT_FALSE(QDir(TempPath()).exists());
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_folder.path()), InstanceLock::Result::Acquired);
    ASSERT_EVENTUALLY(TitleWindow() == nullptr);
    EXPECT_EQ(MainWindow(), nullptr);
    // The title took its hourglass with it: the windows of a later start show the arrow.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Calls `noted` with each object that gets an event of `type`, for as long as it lives.
class EventNote : public QObject {
public:
    EventNote(QEvent::Type type, std::function<void(QObject*)> noted) : m_type(type), m_noted(std::move(noted))
    {
        qApp->installEventFilter(this);
    }
    ~EventNote() override { qApp->removeEventFilter(this); }
    EventNote(const EventNote&) = delete;
    EventNote& operator=(const EventNote&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type)
            m_noted(watched);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void(QObject*)> m_noted;
};

// Until the main window has painted its first frame, a thread refused to the start ends it, unless
// the code that asked goes on without it (marked on its own thread, nested marks too); from then
// on no refusal does. The first frame's painting asks the pool for threads where the start could
// not keep them: a refusal there ends the start, as the painting would wait for ever. What such an
// end gives up is the start's temporary folder and its lock, and it tells why.
TEST_F(ProgramRun, ARefusedThreadEndsOnlyAStartThatCannotGoOnWithoutIt)
{
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    EXPECT_TRUE(StartNeedsThread());
    {
        const RefusalHandledHere outer;
        EXPECT_FALSE(StartNeedsThread());
        {
            const RefusalHandledHere inner;
            EXPECT_FALSE(StartNeedsThread());
        }
        EXPECT_FALSE(StartNeedsThread());
        bool elsewhere = false;
        std::thread([&elsewhere] { elsewhere = StartNeedsThread(); }).join();
        EXPECT_TRUE(elsewhere);
    }
    EXPECT_TRUE(StartNeedsThread());
    std::optional<bool> neededWhilePainting;
    {
        const EventNote painted(QEvent::Paint, [&neededWhilePainting](QObject* watched) {
            if (!neededWhilePainting && watched->isWidgetType() && MainWindow() != nullptr
                && static_cast<QWidget*>(watched)->window() == MainWindow())
                neededWhilePainting = StartNeedsThread();
        });
        TitleWindow()->tmrShow->start(0);
        ASSERT_EVENTUALLY(neededWhilePainting.has_value());
    }
    EXPECT_TRUE(*neededWhilePainting);
    ASSERT_EVENTUALLY(!StartNeedsThread());
    ThreadRefused(EAGAIN);  // left to the code that asked: this test goes on
    MainWindow()->close();
    ASSERT_EVENTUALLY(MainWindow() == nullptr);

    // A start cut short while its title window is up.
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    ASSERT_TRUE(QDir(TempPath()).exists());
    ASSERT_TRUE(WriteFile(TempPath() + QStringLiteral("/curvefit.txt"), "a working file"));
    CleanUpCrashedStart();
    EXPECT_FALSE(QFileInfo::exists(TempPath()));
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_folder.path()), InstanceLock::Result::Acquired);
    lock.Release();
    const QString told = RefusedThreadMessage(EAGAIN);
    EXPECT_TRUE(told.startsWith(QStringLiteral("PERM-SIM cannot start: the system refused a thread")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(EAGAIN)))) << told.toStdString();
    QuitFromSignal();
    ASSERT_EVENTUALLY(TitleWindow() == nullptr);
}

// What a fatal signal's handler gives up of a start cut short while its title window is up: the
// working files and the temporary folder, and the lock; a file the program did not make keeps the
// folder, with that file, as at any exit.
TEST_F(ProgramRun, ACrashedStartGivesUpOnlyWhatTheStartMade)
{
    struct Row {
        const char* foreign;  // a file of the user's in the folder; null: none
    };
    const Row rows[] = {{nullptr}, {"notes.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.foreign ? row.foreign : "only working files");
        ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
        const QString lock = m_folder.filePath(QStringLiteral("PERM_SIM.lock"));
        ASSERT_TRUE(QFileInfo::exists(lock));
        const QStringList working{QStringLiteral("PMSD001.txt"), QStringLiteral("pmsdtemp.txt.part"),
                                  QStringLiteral("curvefit.txt.aB3dE9")};
        for (const QString& name : working)
            ASSERT_TRUE(WriteFile(TempPath() + u'/' + name, "a working file"));
        if (row.foreign)
            ASSERT_TRUE(WriteFile(TempPath() + u'/' + QLatin1String(row.foreign), "the user's"));
        CleanUpCrashedStart();
        EXPECT_FALSE(QFileInfo::exists(lock));
        const QStringList left = QDir(TempPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (row.foreign) {
            EXPECT_EQ(left, QStringList{QLatin1String(row.foreign)});
        } else {
            EXPECT_FALSE(QFileInfo::exists(TempPath()));
        }
        QuitFromSignal();
        ASSERT_EVENTUALLY(TitleWindow() == nullptr);
        QDir(TempPath()).removeRecursively();
    }
}

// A thread the start needs, refused on a thread other than the user-interface thread, ends the
// start there while the user-interface thread goes on: the clean-up reads nothing that thread may
// be changing meanwhile (the model state, the lock), only what was written aside as the folder and
// the lock were made. Whatever the model state holds by then, the start's folder and lock go.
TEST_F(ProgramRun, AThreadRefusedOnAnotherThreadGivesUpWhatTheStartMade)
{
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    const QString lock = m_folder.filePath(QStringLiteral("PERM_SIM.lock"));
    ASSERT_TRUE(QFileInfo::exists(lock));
    ASSERT_TRUE(WriteFile(TempPath() + QStringLiteral("/PMSD001.txt"), "a working file"));
    // A copy of this process ends, in the same folders.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            // The user-interface thread has its model state half changed.
            Model().TempFolder.clear();
            std::thread([] { ThreadRefused(EAGAIN); }).join();
            std::_Exit(kExitStatusRan);
        },
        testing::ExitedWithCode(kExitStatusCannotRun), "PERM-SIM cannot start: the system refused a thread");
    EXPECT_FALSE(QFileInfo::exists(TempPath()));
    EXPECT_FALSE(QFileInfo::exists(lock));
    QuitFromSignal();
    ASSERT_EVENTUALLY(TitleWindow() == nullptr);
}

// A child that a library forks during the start (libdbus's helper, before it runs its program)
// inherits the start's handler of fatal signals: a crash there ends the child by its signal alone,
// saying nothing, and the lock and the folder of the start that runs stay.
TEST_F(ProgramRun, ACrashOfAChildForkedDuringTheStartLeavesTheStartAlone)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's handlers report fatal signals in that build";
#endif
    ASSERT_EQ(Main({m_folder.path(), kHeldTitleMs}), StartResult::Started);
    const QString lock = m_folder.filePath(QStringLiteral("PERM_SIM.lock"));
    ASSERT_TRUE(QFileInfo::exists(lock));
    ASSERT_TRUE(QDir(TempPath()).exists());
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_TRUE(CatchStartCrashes());
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCoreFile{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCoreFile);
        ::dup2(told[1], STDERR_FILENO);
        ::raise(SIGSEGV);
        ::_exit(kExitStatusRan);
    }
    ::close(told[1]);
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, 0);
    StopCatchingStartCrashes();
    char said[512];
    const ssize_t size = ::read(told[0], said, sizeof said);
    ::close(told[0]);
    ASSERT_EQ(ended, child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_EQ(size, 0) << std::string(said, std::size_t(std::max<ssize_t>(size, 0)));
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_TRUE(QDir(TempPath()).exists());
    QuitFromSignal();
    ASSERT_EVENTUALLY(TitleWindow() == nullptr);
}

// The memory reserve takes 64 MiB of address space: it is taken once the title window, the first
// window, is shown (on X, the showing makes the accessibility bridge's D-Bus connection, whose
// thread's stack takes 8 MiB), and before the first case is made. In a process of its own, where
// no reserve was taken before.
TEST_F(ProgramRun, TheMemoryReserveIsTakenOnceTheFirstWindowIsShown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::optional<bool> heldAtShow;
            const EventNote shown(QEvent::Show, [&heldAtShow](QObject* watched) {
                if (!heldAtShow && watched == TitleWindow())
                    heldAtShow = MemoryReserveHeld();
            });
            const bool heldBefore = MemoryReserveHeld();
            const bool started = Main({m_folder.path(), kHeldTitleMs}) == StartResult::Started;
            const bool heldAfter = MemoryReserveHeld();
            QuitFromSignal();
            m_folder.remove();
            std::fprintf(stderr, "held before the start %d, as the title window showed %d, after the start %d\n",
                         int(heldBefore), heldAtShow ? int(*heldAtShow) : -1, int(heldAfter));
            std::_Exit(started && !heldBefore && heldAtShow == false && heldAfter ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

namespace {

// A handler of the test's own for the fatal signals, which the start must give back: it ends the
// test program as the default action would.
extern "C" void OwnFatalHandler(int signal)
{
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// True when `signal` has the handler `handler` with the flags `flags` of those a program sets.
bool HandledBy(int signal, void (*handler)(int), int flags)
{
    constexpr int kProgramFlags = SA_RESTART | SA_ONSTACK | SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
    struct sigaction now = {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == handler
           && (now.sa_flags & kProgramFlags) == flags;
}

// True when the calling thread has an alternate signal stack.
bool AlternateStackSet()
{
    stack_t now = {};
    return ::sigaltstack(nullptr, &now) == 0 && (now.ss_flags & SS_DISABLE) == 0;
}

// Overflows its thread's stack.
void* OverflowStack(void*)
{
    volatile char page[4096];
    page[0] = 1;
    if (page[0] == 0)  // never: only the stack's end stops it
        return nullptr;
    return OverflowStack(nullptr) == nullptr ? nullptr : const_cast<char*>(page);
}

}  // namespace

// From the program's start until its main window has painted its first frame, the fatal signals
// end the start (on an alternate stack); then they have the handlers they had before, and the
// thread the alternate stack it had before.
TEST_F(ProgramRun, TheStartCatchesFatalSignalsUntilTheMainWindowHasPainted)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's handlers report fatal signals in that build";
#endif
    struct sigaction own = {};
    own.sa_handler = OwnFatalHandler;
    sigemptyset(&own.sa_mask);
    own.sa_flags = SA_RESTART;
    std::vector<struct sigaction> before(std::size(kStartCrashSignals));
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(::sigaction(kStartCrashSignals[i], &own, &before[i]), 0);
    ASSERT_FALSE(AlternateStackSet());

    ASSERT_TRUE(CatchStartCrashes());
    for (const int signal : kStartCrashSignals) {
        SCOPED_TRACE(signal);
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_NE(now.sa_handler, OwnFatalHandler);
        EXPECT_NE(now.sa_flags & SA_ONSTACK, 0);
    }
    EXPECT_TRUE(AlternateStackSet());
    StartToMainWindow();
    ASSERT_EVENTUALLY(!CatchingStartCrashes());
    for (const int signal : kStartCrashSignals) {
        SCOPED_TRACE(signal);
        EXPECT_TRUE(HandledBy(signal, OwnFatalHandler, SA_RESTART));
    }
    EXPECT_FALSE(AlternateStackSet());

    StopCatchingStartCrashes();
    for (std::size_t i = 0; i < before.size(); ++i)
        ::sigaction(kStartCrashSignals[i], &before[i], nullptr);
}

// Threads that each allocate a little and hold it until all of them have.
struct AllocatingThreads {
    QSemaphore allocated;
    QSemaphore leave;
    std::atomic<void*> blocks[8] = {};
    std::atomic<int> next{0};
};

void* AllocateAndWait(void* argument)
{
    auto* threads = static_cast<AllocatingThreads*>(argument);
    // Kept where the test sees it, so that the allocation is made.
    std::atomic<void*>& block = threads->blocks[threads->next++ % std::size(threads->blocks)];
    block = std::malloc(64);
    threads->allocated.release();
    threads->leave.acquire();
    std::free(block.exchange(nullptr));
    return nullptr;
}

// The address space that `count` threads with small stacks take while each holds a small block of
// the C library's, in bytes: their stacks and the arenas made for them.
long long AddressSpaceOfAllocatingThreads(int count)
{
    const long long before = peakmemory::StatusBytes("VmSize");
    AllocatingThreads threads;
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, 64 * 1024);
    std::vector<pthread_t> made;
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        if (::pthread_create(&thread, &attributes, AllocateAndWait, &threads) == 0)
            made.push_back(thread);
    }
    ::pthread_attr_destroy(&attributes);
    threads.allocated.acquire(int(made.size()));
    const long long during = peakmemory::StatusBytes("VmSize");
    threads.leave.release(int(made.size()));
    for (const pthread_t thread : made)
        ::pthread_join(thread, nullptr);
    return made.size() == std::size_t(count) ? during - before : -1;
}

// The C library gives each new thread that allocates an arena of its own, which holds 64 MiB of
// address space whatever it holds: eight threads would hold half a gigabyte. Set up as the program
// sets it up, the threads share the one arena beside the main thread's. In a process of its own,
// whose threads have made no arenas before.
TEST(MemoryAllocator, ThreadsShareTheirArenas)
{
    constexpr long long kArenaBytes = 64LL * 1024 * 1024;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetUpMemoryAllocator();
            const long long taken = AddressSpaceOfAllocatingThreads(8);
            std::fprintf(stderr, "eight threads took %lld KiB of address space\n", taken / 1024);
            std::_Exit(taken >= 0 && taken < 2 * kArenaBytes ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Catches the start's crashes in a process that writes no core file, as a test's crash must not.
void CatchStartCrashesWithoutCoreFile()
{
    const rlimit noCoreFile{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFile);
    CatchStartCrashes();
}

// A thread made during the start whose stack overflows (the pool's threads have small stacks)
// ends the start with the reason, on the alternate stack the start gave it, and by its signal.
TEST(StartCrashes, AThreadOfTheStartWhoseStackOverflowsEndsTheStartWithTheReason)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's handlers report fatal signals in that build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CatchStartCrashesWithoutCoreFile();
            const ThreadRoutine routine = WithAlternateStack({OverflowStack, nullptr});
            pthread_attr_t attributes;
            ::pthread_attr_init(&attributes);
            ::pthread_attr_setstacksize(&attributes, 256 * 1024);
            pthread_t thread;
            if (::pthread_create(&thread, &attributes, routine.Start, routine.Argument) == 0)
                ::pthread_join(thread, nullptr);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "PERM-SIM cannot start: it ended on SIGSEGV");
}

// Throws std::bad_alloc out of a thread of its own, as a library's thread does whose allocation
// failed: the program ends in std::terminate.
void BadAllocOutOfAThread()
{
    std::thread([] { throw std::bad_alloc(); }).join();
}

// Has another process send `signal` to this one, and waits for it.
void SentByAnotherProcess(int signal)
{
    const pid_t self = ::getpid();
    if (::fork() == 0) {
        ::kill(self, signal);
        ::_exit(0);
    }
    for (;;)
        ::pause();
}

// A crash of the start names its signal, and where it came from when another process sent it;
// memory only where the program knows that it ran short (an allocation failed, a thread was
// refused, a std::bad_alloc ended the program). Then the signal ends the process, as without the
// handler: the shell, a core file and a crash reporter see it.
TEST(StartCrashes, TheReasonNamesMemoryOnlyWhereItRanShort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's handlers report fatal signals in that build";
#endif
    // The advice of a start that memory was short for, and the end of one told by its signal alone.
    constexpr char kShort[] = " while it started, after memory, or the address space that PERM-SIM may use, ran "
                              "short\\. Close other programs, or raise the limit on the address space \\(ulimit -v\\)";
    constexpr char kSignalAlone[] = " while it started\\.\n";
    struct Row {
        const char* name;
        std::function<void()> crash;
        int signal;
        const char* told;  // a regular expression
        const char* after;
    };
    const Row rows[] = {
        {"a fault", [] { *static_cast<volatile int*>(nullptr) = 0; }, SIGSEGV,
         "SIGSEGV \\(an access to memory it does not have\\)", kSignalAlone},
        {"a fault after a thread was refused",
         [] {
             NoteMemoryShort();
             *static_cast<volatile int*>(nullptr) = 0;
         },
         SIGSEGV, "SIGSEGV \\(an access to memory it does not have\\)", kShort},
        {"an abort", [] { std::abort(); }, SIGABRT, "SIGABRT \\(an abort\\)", kSignalAlone},
        {"std::bad_alloc out of a thread", BadAllocOutOfAThread, SIGABRT, "SIGABRT \\(an abort\\)", kShort},
        {"an exception of another kind out of a thread",
         [] { std::thread([] { throw std::runtime_error("a fault of the program"); }).join(); }, SIGABRT,
         "SIGABRT \\(an abort\\)", kSignalAlone},
        {"SIGBUS sent by another process", [] { SentByAnotherProcess(SIGBUS); }, SIGBUS,
         "SIGBUS \\(sent by another process\\)", kSignalAlone},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string told = std::string("PERM-SIM cannot start: it ended on ") + row.told + row.after;
        EXPECT_EXIT(
            {
                CatchStartCrashesWithoutCoreFile();
                row.crash();
                std::_Exit(0);
            },
            testing::KilledBySignal(row.signal), told);
    }
}

// The quit signals' handler in a process of its own: a quit signal raised there once the handler
// is in place ends the process with the status `quitStatus` where the handler ran.
constexpr int kQuitStatus = 3;

void InstallQuitToStatus()
{
    InstallQuitSignalHandler(qApp, [] { std::_Exit(kQuitStatus); });
}

// SIGINT and SIGHUP that the program was started with ignored stay ignored: a script that started
// it in the background (&) ignores SIGINT, so that a Ctrl+C meant for the script leaves the
// program running; nohup ignores SIGHUP. Raised, they change nothing. Every other quit signal, and
// these where they were not ignored, ends the program as its Exit does.
TEST(QuitSignals, ATerminalSignalTheProgramWasStartedWithIgnoredStaysIgnored)
{
    struct Row {
        int signal;
        bool ignored;  // at the start
        bool quits;
    };
    const Row rows[] = {{SIGINT, true, false},
                        {SIGHUP, true, false},
                        {SIGINT, false, true},
                        {SIGHUP, false, true},
                        {SIGTERM, false, true}};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "signal " << row.signal << (row.ignored ? " ignored" : ""));
        EXPECT_EXIT(
            {
                std::signal(row.signal, row.ignored ? SIG_IGN : SIG_DFL);
                InstallQuitToStatus();
                ::raise(row.signal);
                // The handler has written its byte before raise returned: the event loop sees it now.
                QCoreApplication::processEvents();
                std::_Exit(0);
            },
            testing::ExitedWithCode(row.quits ? kQuitStatus : 0), "");
    }
}

// A child that a library forks from the program (libdbus's helper, before it runs its program)
// inherits the quit signals' handler: a quit signal sent to the child ends the child, as without
// the handler, and not the program that forked it.
TEST(QuitSignals, AChildForkedFromTheProgramEndsByTheSignalItself)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallQuitToStatus();
            const pid_t child = ::fork();
            if (child == 0) {
                ::raise(SIGTERM);
                ::_exit(0);
            }
            int status = 0;
            const bool signalled = ::waitpid(child, &status, 0) == child && WIFSIGNALED(status)
                                   && WTERMSIG(status) == SIGTERM;
            // A byte the child wrote is in the pipe by now: the event loop sees it.
            QCoreApplication::processEvents();
            std::_Exit(signalled ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Once the program has started and its pool has had no work for a while, the system refuses
// every thread (as it does when memory has run short) or the address space leaves no room for
// one: the tallest group box of the main window, whose frame Qt draws in parts handed to pool
// threads, still paints. A painting that waited for a thread would never end, so a bound ends the
// test program instead.
TEST_F(ProgramRun, GroupBoxesPaintWhenNoThreadCanBeMadeAfterTheStart)
{
    // Boxes of this height and more are drawn in parts by the pool; smaller ones on this thread.
    constexpr int kTallBoxPixels = 200;
    // Room for the painting's own memory, none for the stack of a thread made as Qt makes them.
    constexpr std::size_t kHeadroomBytes = 1024 * 1024;
    struct Row {
        const char* name;
        bool limitAddressSpace;  // else the system refuses threads
    };
    const Row rows[] = {{"threads refused", false}, {"an address space without room for a thread", true}};
    // Threads a pool made for the work it had end as soon as they wait, as they do after half a
    // minute without work, unless the start keeps them.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    ASSERT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::Started);
    EXPECT_LT(QThreadPool::globalInstance()->expiryTimeout(), 0) << "the pool's threads end after a while";
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow() != nullptr && MainWindow()->isVisible(); }, kEventWaitMs))
        << "the main window did not open";
    ASSERT_TRUE(QTest::qWaitFor([] { return TitleWindow() == nullptr; }, kEventWaitMs))
        << "the title window did not close";
    QGroupBox* tallest = nullptr;
    for (QGroupBox* box : MainWindow()->findChildren<QGroupBox*>())
        if (box->isVisible() && (tallest == nullptr || box->height() > tallest->height()))
            tallest = box;
    ASSERT_NE(tallest, nullptr);
    ASSERT_GE(tallest->height(), kTallBoxPixels) << tallest->objectName().toStdString();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const testsupport::HangBound bound("a painting waits for a thread that could not be made");
        std::optional<FailingThreads> refused;
        std::optional<testsupport::AddressSpaceLimit> limit;
        if (r.limitAddressSpace) {
            limit.emplace(kHeadroomBytes);
            ASSERT_TRUE(limit->Set());
        } else {
            refused.emplace();
        }
        tallest->repaint();
        if (refused) {
            EXPECT_EQ(refused->Asked(), 0) << "the painting asked for a thread";
        }
        limit.reset();
        const QImage picture = tallest->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(
            QDir(ShotFolder()).filePath(QStringLiteral("groupbox_%1.png").arg(r.limitAddressSpace ? 1 : 0))));
    }
}

namespace {

// The messages of the program, noted while it lives; each goes on to the handler before.
class NotedMessages {
public:
    NotedMessages()
    {
        Noted().clear();
        Onward() = qInstallMessageHandler(Note);
    }
    ~NotedMessages() { qInstallMessageHandler(Onward()); }
    NotedMessages(const NotedMessages&) = delete;
    NotedMessages& operator=(const NotedMessages&) = delete;
    // The messages noted that contain `part`.
    static int Count(const char* part)
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        return int(std::count_if(Noted().cbegin(), Noted().cend(),
                                 [part](const QString& m) { return m.contains(QLatin1String(part)); }));
    }
    static QtMessageHandler Handler() { return Note; }

private:
    static void Note(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            const std::lock_guard<std::mutex> lock(Mutex());
            Noted().append(message);
        }
        Onward()(type, context, message);
    }
    static QStringList& Noted()
    {
        static QStringList noted;
        return noted;
    }
    static QtMessageHandler& Onward()
    {
        static QtMessageHandler onward = nullptr;
        return onward;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
};

}  // namespace

// The threads of a pool are made at once and kept; where the system refuses some of them, the
// pool runs its work on those it made and never asks for another. Where it refused all of them,
// the pool asks again once work comes. A refused thread is known as it is refused: the bound
// given is one the test never reaches, so a wait for a refused thread would end the test program.
// Each pool here is left alive: one that holds a refused thread waits for it for ever when it is
// destroyed.
TEST(PoolThreads, AreMadeOnceAndWorkNeverAsksForAnother)
{
    constexpr int kThreads = 3;
    constexpr int kTasks = 4 * kThreads;  // more than the threads, so some tasks wait for one
    constexpr int kNeverMs = std::numeric_limits<int>::max();
    struct Row {
        int refusedFrom;  // the first thread the system refuses, from 1; 0: none
        bool onward;      // every thread after it too, else that one alone
        int made;
    };
    const Row rows[] = {
        {0, true, kThreads},     {1, true, 0}, {2, true, 1}, {kThreads, true, kThreads - 1}, {2, false, kThreads - 1},
        {1, false, kThreads - 1}};
    // Logging rules that silence Qt's messages neither hide a refusal from the start nor are
    // overruled: the refusal is not told.
    for (const bool silenced : {false, true})
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "refused from " << r.refusedFrom << (r.onward ? " onward" : " alone")
                                            << (silenced ? ", messages silenced" : ""));
            auto* pool = new QThreadPool;
            std::optional<FailingThreads> refused(std::in_place, r.refusedFrom, r.onward);
            {
                const testsupport::HangBound bound("the pool's threads are waited for after the system refused one");
                const NotedMessages noted;
                if (silenced)
                    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
                EXPECT_EQ(KeepPoolThreads(*pool, kThreads, kNeverMs), r.made);
                // Qt's word of each refusal still reaches the handler in place, which is in place again.
                EXPECT_EQ(NotedMessages::Count("Thread creation error"), silenced ? 0 : kThreads - r.made);
                EXPECT_EQ(qInstallMessageHandler(NotedMessages::Handler()), NotedMessages::Handler());
                EXPECT_EQ(QLoggingCategory::defaultCategory()->isWarningEnabled(), !silenced);
                QLoggingCategory::setFilterRules(QString());
            }
            const int asked = refused->Asked();
            EXPECT_EQ(asked, kThreads);
            EXPECT_EQ(pool->expiryTimeout(), -1);
            EXPECT_EQ(pool->stackSize(), kPoolStackBytes);
            // Without a thread made the work can only run once the system gives threads again.
            if (r.made == 0)
                refused.reset();
            const testsupport::HangBound bound("a pool waits for a thread that could not be made");
            QSemaphore done;
            for (int i = 0; i < kTasks; ++i)
                pool->start([&done] { done.release(); });
            EXPECT_TRUE(done.tryAcquire(kTasks, kEventWaitMs)) << done.available() << " of the tasks ran";
            if (refused) {
                EXPECT_EQ(refused->Asked(), asked) << "the work asked for a thread";
            }
        }
}

TEST_F(ProgramRun, StaleTemporaryFolderIsReplacedByAnEmptyOne)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("ps6tmp")));
    for (const char* name : {"PMSD001.txt", "PMSD007G.txt", "curvefit.txt", "pmsdtemp.txt.part"})
        ASSERT_TRUE(WriteFile(TempPath() + u'/' + QLatin1String(name), "left over"));
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    const QDir temp(TempPath());
    ASSERT_TRUE(temp.exists());
    // Nothing of the stale folder is left: only the first case's files and the working files.
    QStringList entries = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, QStringList({"PMSD001.txt", "PMSD001G.txt", "pmsdgtmp.txt", "pmsdtemp.txt"}));
    QFile firstCase(TempPath() + QStringLiteral("/PMSD001.txt"));
    ASSERT_TRUE(firstCase.open(QIODevice::ReadOnly));
    EXPECT_NE(firstCase.readAll(), QByteArray("left over"));
}

TEST_F(ProgramRun, EveryWayOfClosingRemovesTheTemporaryFolder)
{
    const std::pair<const char*, std::function<void(frmSPACE*)>> ways[] = {
        {"close box", [](frmSPACE* w) { w->close(); }},
        {"cmdExit", [](frmSPACE* w) { w->cmdExit_Click(); }},
        {"FileExit", [](frmSPACE* w) { w->FileExit_Click(); }},
    };
    for (const auto& [name, closeWindow] : ways) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
        ASSERT_TRUE(QDir(TempPath()).exists());
        ASSERT_TRUE(WriteFile(TempPath() + QStringLiteral("/PMSD001.txt"), "case"));
        closeWindow(qobject_cast<frmSPACE*>(MainWindow()));
        EXPECT_FALSE(QDir(TempPath()).exists());
        ASSERT_EVENTUALLY(MainWindow() == nullptr);
        // The folder is free again: the next start is not taken for a second instance.
        InstanceLock lock;
        EXPECT_EQ(lock.Acquire(m_folder.path()), InstanceLock::Result::Acquired);
    }
}

// In a program folder that other users may change, one of them can put a link to any folder in
// place of "ps6tmp" while the program runs: no working file is written through it, and the exit
// leaves the link and the folder it names as they are and says so.
TEST_F(ProgramRun, ATemporaryFolderReplacedByALinkIsNeitherWrittenNorRemovedThrough)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(WriteFile(elsewhere + QStringLiteral("/keep.txt"), "not the program's"));
    ASSERT_TRUE(QDir(m_folder.path()).rename(QStringLiteral("ps6tmp"), QStringLiteral("ps6tmp.moved")));
    ASSERT_TRUE(QFile::link(elsewhere, TempPath()));

    MessageAnswerer answerer(QMessageBox::Ok);
    // A new case saves the current one and writes its own files first.
    qobject_cast<frmSPACE*>(MainWindow())->cmdAdd_Click();
    MainWindow()->close();
    ASSERT_EVENTUALLY(MainWindow() == nullptr);

    const QStringList names = QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(names, QStringList{QStringLiteral("keep.txt")});
    EXPECT_TRUE(QFileInfo(TempPath()).isSymLink());
    ASSERT_EQ(answerer.Texts().size(), 2) << answerer.Texts().join(u'|').toStdString();
    EXPECT_TRUE(answerer.Texts()[0].contains(QLatin1String("the temporary folder was removed or replaced")))
        << answerer.Texts()[0].toStdString();
    EXPECT_TRUE(answerer.Texts()[1].contains(QDir::toNativeSeparators(TempPath())))
        << answerer.Texts()[1].toStdString();
    EXPECT_TRUE(answerer.Texts()[1].contains(QLatin1String("leaves it as it is")));
}

// A file that the user puts into the temporary folder while the program runs is not the
// program's: Exit removes only the working files, leaves the folder with the user's file and says
// so, naming both.
TEST_F(ProgramRun, AFileTheUserPutIntoTheTemporaryFolderStaysAtExitAndIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    const QString notes = TempPath() + QStringLiteral("/notes.txt");
    ASSERT_TRUE(WriteFile(notes, "the user's notes"));
    MessageAnswerer answerer(QMessageBox::Ok);
    qobject_cast<frmSPACE*>(MainWindow())->cmdExit_Click();
    ASSERT_EVENTUALLY(MainWindow() == nullptr);

    ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
    const QString& told = answerer.Texts()[0];
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(TempPath()))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("(\"notes.txt\")"))) << told.toStdString();
    EXPECT_EQ(QDir(TempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("notes.txt")});
    QFile kept(notes);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's notes"));
    if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty())
        answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgTempFolderLeft.png")));
}

// A settings file that another user replaced by a link is not read: the program starts with its
// default settings and, once its main window is up, tells the user why.
TEST_F(ProgramRun, ASettingsFileReplacedByALinkIsNotReadAndTheUserIsTold)
{
    const QString planted = m_folder.filePath(QStringLiteral("elsewhere.ini"));
    ASSERT_TRUE(WriteFile(planted, "[Calculation]\r\nMesh=2\r\n"));
    const QString settings = m_folder.filePath(QStringLiteral("permsim.ini"));
    ASSERT_TRUE(QFile::link(planted, settings));
    MessageAnswerer answerer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    EXPECT_EQ(Model().CalcOptions.MeshIndex, 0);
    EXPECT_EQ(Model().MeshCount, 10);
    ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
    const QString& told = answerer.Texts()[0];
    EXPECT_TRUE(told.contains(settings)) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("it is a link, which PERM-SIM does not follow"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("PERM-SIM starts with its default settings."))) << told.toStdString();
    if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty())
        answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgSettingsUnread.png")));
}

TEST_F(ProgramRun, MainWindowKeepsItsMinimumSize)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    MainForm* window = MainWindow();
    const QSize minimum(800, 560);  // 12000 x 8400 twips
    EXPECT_EQ(window->size(), minimum);
    const QSize tries[] = {{300, 200}, {1000, 300}, {500, 700}, {799, 559}};
    for (const QSize& asked : tries) {
        SCOPED_TRACE(asked.width());
        window->resize(asked);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), asked.expandedTo(minimum));
    }
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1024, 700));
}

TEST_F(ProgramRun, SecondStartFromTheSameFolderEndsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    EXPECT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::AlreadyRunning);
    EXPECT_EQ(TitleWindow(), nullptr);
    EXPECT_TRUE(QDir(TempPath()).exists());
}

// A program folder that holds nothing the start may use in place of its temporary folder, or in
// which nothing can be made: the start says which file stands in its way and ends.
TEST_F(ProgramRun, ProgramThatCannotMakeItsTemporaryFolderSaysSoAndEnds)
{
    struct Row {
        const char* name;
        const char* folder;  // the program folder, in the test's folder
        const char* told;    // the path that the message names, in the test's folder
        const char* why;
    };
    const Row rows[] = {
        {"a file at the temporary folder's path", "", "ps6tmp", "A file lies there"},
        // Nothing can be made, the lock first.
        {"a program folder that does not exist", "missing", "missing/PERM_SIM.lock", "cannot be made"},
    };
    const QString file = TempPath();
    ASSERT_TRUE(WriteFile(file, "the user's"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageAnswerer answerer(QMessageBox::Ok);
        const QString folder = *r.folder == '\0' ? m_folder.path() : m_folder.filePath(QLatin1String(r.folder));
        EXPECT_EQ(Main({folder, kNoTitleMs}), StartResult::CannotRun);
        ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
        const QString& shown = answerer.Texts()[0];
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(m_folder.filePath(QLatin1String(r.told)))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(r.why))) << shown.toStdString();
        EXPECT_EQ(TitleWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The title window and its timer are gone, so nothing is left to open the main window.
        QCoreApplication::processEvents();
        EXPECT_EQ(MainWindow(), nullptr);
        // The lock is given up: the next start is not held back.
        InstanceLock lock;
        EXPECT_EQ(lock.Acquire(m_folder.path()), InstanceLock::Result::Acquired);
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's"));
}

// A disk without room for the temporary folder, or with room for the folder but for none of the
// files of the first case (as a full tmpfs has), or one whose quota is used up as the files are put
// in place: the start says so once, with what the user can do, and ends without a main window and
// with the exit status of a start that cannot run, also where a quit signal comes while it tells
// why; nothing of it is left.
TEST_F(ProgramRun, AStartWithoutRoomForItsFilesSaysSoOnceAndEnds)
{
    struct Row {
        const char* name;
        unsigned failing;     // the calls that fail (FailingCalls), each with `error`; 0: none
        int error;            // an errno
        bool full;            // no room on the disk for any file
        bool quitWhileTold;   // a quit signal comes while the message is up
        const char* told[4];  // what the one message says
    };
    const Row rows[] = {
        {"no room for the folder",
         FailingCalls::Mkdir,
         ENOSPC,
         true,
         false,
         {"The temporary folder cannot be created", "PERM-SIM cannot make it: the disk is full.",
          "Make room on the disk, then start PERM-SIM again.", "ends now"}},
        {"over the disk quota",
         FailingCalls::Mkdir,
         EDQUOT,
         true,
         false,
         {"The temporary folder cannot be created", "PERM-SIM cannot make it: Disk quota exceeded.",
          "Make room within your disk quota", "ends now"}},
        {"a failing disk",
         FailingCalls::Mkdir,
         EIO,
         true,
         false,
         {"The temporary folder cannot be created", "PERM-SIM cannot make it: Input/output error.",
          "Mend what the error names", "ends now"}},
        {"room for the folder, none for a file",
         0,
         0,
         true,
         false,
         {"The first case cannot be saved in the temporary folder",
          "\"pmsdtemp.txt\" could not be saved: the disk is full. Make room on the disk, then start PERM-SIM again.",
          "cannot run without the files of its cases", "ends now"}},
        {"room for the files, over the disk quota as they are put in place",
         FailingCalls::Rename,
         EDQUOT,
         false,
         false,
         {"The first case cannot be saved in the temporary folder",
          "\"pmsdtemp.txt\" could not be saved: Disk quota exceeded. Make room within your disk quota",
          "cannot run without the files of its cases", "ends now"}},
        {"no room for a file, and a quit signal while that is told",
         0,
         0,
         true,
         true,
         {"The first case cannot be saved in the temporary folder", "the disk is full. Make room on the disk",
          "cannot run without the files of its cases", "ends now"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageAnswerer answerer(QMessageBox::Ok);
        if (r.quitWhileTold)
            answerer.OnEachBox([] { QuitFromSignal(); });
        int status = -1;
        {
            // The disk is full for the lock's owner too: the lock is held, empty.
            std::optional<FillingDisk> full;
            if (r.full)
                full.emplace(m_folder.path(), 0);
            const FailingCalls failing(m_folder.path(), r.failing, r.failing != 0 ? 1 : 0, true, r.error);
            // A start whose event loop never ends would fail here, not hold the tests up.
            QTimer hung;
            hung.setSingleShot(true);
            QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(-2); });
            hung.start(kProcessStepMs);
            status = RunProgram({m_folder.path(), kNoTitleMs});
            EXPECT_EQ(failing.Failed() > 0, r.failing != 0);
            ASSERT_EVENTUALLY(TitleWindow() == nullptr && MainWindow() == nullptr);
        }
        EXPECT_EQ(status, kExitStatusCannotRun);
        ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
        const QString& shown = answerer.Texts()[0];
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(TempPath()))) << shown.toStdString();
        for (const char* told : r.told)
            EXPECT_TRUE(shown.contains(QLatin1String(told))) << told << ": " << shown.toStdString();
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR");
            !shot.isEmpty() && !r.quitWhileTold && (r.error == ENOSPC || r.error == 0))
            answerer.Pictures()[0].save(QDir(shot).filePath(r.failing == FailingCalls::Mkdir
                                                                ? QStringLiteral("msgNoTempFolderRoom.png")
                                                                : QStringLiteral("msgNoFirstCase.png")));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(TempPath()));
        InstanceLock lock;
        EXPECT_EQ(lock.Acquire(m_folder.path()), InstanceLock::Result::Acquired);
    }
}

// Writes a lock file of `content` into `folder`, last written `age` ago.
void WriteLockFile(const QString& folder, const QByteArray& content, std::chrono::seconds age)
{
    const QString path = QDir(folder).filePath(QStringLiteral("PERM_SIM.lock"));
    ASSERT_TRUE(WriteFile(path, content));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-age.count()), QFileDevice::FileModificationTime));
}

// A link whose text is `text`, read as the link that names a PID namespace.
void MakeNamespaceLink(const QString& path, const char* text)
{
    ASSERT_EQ(::symlink(text, QFile::encodeName(path).constData()), 0);
}

// The number of a process that has ended: it names no process now.
qint64 EndedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    EXPECT_TRUE(ended.waitForStarted(kProcessStepMs));
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished(kProcessStepMs));
    return pid;
}

// A user other than the one the tests run as, and than the ordinary user of OrdinaryFileUser; no
// account need exist for a process or a file to belong to it.
constexpr uid_t kAnotherUser = 65533;

// A folder at the temporary folder's path that no start of this user left (one of another user,
// or one holding a file the program never makes), or one that a running program holds, keeps
// every file, and the start, which ends, names the folder, whose it is and what to do. Another
// user's program killed in this folder left its lock as well: the start takes the lock over, and
// ends on the folder all the same. A running PERM-SIM whose lock file was removed still holds its
// folder: the start takes a new lock, and ends on the folder. Here another program holds it, so the
// start tells whose the folder is and that it is in use, not which program holds it.
TEST_F(ProgramRun, ATemporaryFolderThatNoStartOfThisUserLeftKeepsItsFiles)
{
    struct Row {
        const char* name;
        bool otherUser;
        const char* file;    // a file in the folder besides the working files
        bool killedProgram;  // the other user's program left its lock too
        const char* told;    // what the message names besides the folder
        bool held = false;   // a PERM-SIM that runs holds the folder; its lock file was removed
    };
    const Row rows[] = {
        {"this user's folder holding a file of another name", false, "samples.csv", false, "\"samples.csv\""},
        {"this user's folder of working files, that a running program holds", false, nullptr, false,
         "A folder of yours lies there, which a program that runs on this computer holds: the folder is in use", true},
        {"another user's folder of working files", true, nullptr, false, "user number 65533"},
        {"another user's folder of cases", true, "case.pmsd", false, "user number 65533"},
        {"another user's folder and lock, left by a killed program", true, nullptr, true, "user number 65533"},
        {"another user's folder of working files, that a program of that user's holds", true, nullptr, false,
         "A folder of user number 65533 lies there, which a program that runs on this computer holds", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.otherUser && ::geteuid() != 0)
            GTEST_SKIP() << "only root can make another user's files";
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("ps6tmp")));
        QStringList names{QStringLiteral("pmsdtemp.txt"), QStringLiteral("PMSD001.txt")};
        if (r.file != nullptr)
            names.append(QLatin1String(r.file));
        for (const QString& name : names)
            ASSERT_TRUE(WriteFile(TempPath() + u'/' + name, name.toUtf8()));
        const QString lockPath = m_folder.filePath(QStringLiteral("PERM_SIM.lock"));
        if (r.otherUser) {
            for (const QString& name : names)
                ASSERT_EQ(::chown(QFile::encodeName(TempPath() + u'/' + name).constData(), kAnotherUser, kAnotherUser),
                          0);
            ASSERT_EQ(::chown(QFile::encodeName(TempPath()).constData(), kAnotherUser, kAnotherUser), 0);
        }
        if (r.killedProgram) {
            ASSERT_TRUE(WriteFile(lockPath, QByteArray::number(EndedProcess()) + "\nPERM_SIM\n"
                                                + QSysInfo::machineHostName().toUtf8() + "\n"));
            ASSERT_EQ(::chown(QFile::encodeName(lockPath).constData(), kAnotherUser, kAnotherUser), 0);
        }

        std::optional<testsupport::FolderHolder> holder;
        if (r.held) {
            holder.emplace(TempPath());
            ASSERT_TRUE(holder->Hold());
        }

        MessageAnswerer answerer(QMessageBox::Ok);
        EXPECT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::CannotRun);
        ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
        const QString& shown = answerer.Texts()[0];
        EXPECT_TRUE(shown.contains(
            QStringLiteral("The temporary folder cannot be created:\n%1\n").arg(QDir::toNativeSeparators(TempPath()))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(r.told))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("then start PERM-SIM again"))) << shown.toStdString();
        // No PERM-SIM holds a folder here: none is named.
        EXPECT_FALSE(shown.contains(QLatin1String("Another PERM-SIM"))) << shown.toStdString();
        QStringList kept = QDir(TempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        kept.sort();
        names.sort();
        EXPECT_EQ(kept, names);
        for (const QString& name : names) {
            QFile file(TempPath() + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), name.toUtf8());
        }
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty() && r.killedProgram)
            answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgNoTempFolder.png")));
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty() && r.held && !r.otherUser)
            answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgTempFolderInUse.png")));
        // The lock taken over is given up as the start ends.
        EXPECT_FALSE(QFileInfo::exists(lockPath));
        EXPECT_EQ(TitleWindow(), nullptr);
        ASSERT_TRUE(QDir(TempPath()).removeRecursively());
    }
}

// Lock files that prove no running PERM-SIM: one without a readable owner is taken over once
// it is older than a start takes to write one; a younger one, and one written on another
// machine, hold the start back with the file named. A live program here still ends a second
// start with nothing said.
TEST(InstanceLockFiles, OnlyALiveProgramOnThisMachineEndsAStartSilently)
{
    using namespace std::chrono_literals;
    using Result = InstanceLock::Result;
    const qint64 endedPid = EndedProcess();
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray foreign = "4242\nPERM_SIM\nanother-computer\n";
    struct Row {
        const char* name;
        QByteArray content;  // empty for a lock held by a live lock of this process
        std::chrono::seconds age;
        Result expected;
        const char* reasonNames;  // what the reason must name besides the file
    };
    const Row rows[] = {
        {"empty, old", "", 48h, Result::Acquired, ""},
        {"empty, being written", "", 0s, Result::Unconfirmed, ""},
        {"garbled, old", "\x01\xff not a lock", 48h, Result::Acquired, ""},
        {"garbled, being written", "\x01\xff not a lock", 0s, Result::Unconfirmed, ""},
        {"another machine, old", foreign, 48h, Result::Unconfirmed, "another-computer"},
        {"another machine, new", foreign, 0s, Result::Unconfirmed, "another-computer"},
        {"ended program here", QByteArray::number(endedPid) + "\nPERM_SIM\n" + here + "\n", 0s, Result::Acquired, ""},
        {"live program here", QByteArray(), 0s, Result::HeldElsewhere, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
        InstanceLock live;
        if (r.content.isNull())
            ASSERT_EQ(live.Acquire(folder.path()), Result::Acquired);
        else
            WriteLockFile(folder.path(), r.content, r.age);
        // An hour: no lock of this table is of an age near it, however slowly the test runs.
        InstanceLock lock(1h);
        EXPECT_EQ(lock.Acquire(folder.path()), r.expected);
        if (r.expected == Result::Unconfirmed) {
            EXPECT_TRUE(lock.Reason().contains(QDir::toNativeSeparators(path))) << lock.Reason().toStdString();
            EXPECT_TRUE(lock.Reason().contains(QLatin1String(r.reasonNames)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), r.content);  // left for the user to judge
        } else {
            EXPECT_TRUE(lock.Reason().isEmpty());
        }
        if (r.expected == Result::Acquired) {
            qint64 pid = 0;
            QString host, program;
            QLockFile owner(path);
            ASSERT_TRUE(owner.getLockInfo(&pid, &host, &program));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
        }
    }
}

// Runs `lock.Acquire(folder)` on a thread of its own and waits for it, with a generous bound; none
// when the start had to wait on the named pipe `pipe`, which is then let go by opening the pipe's
// other end (a reader waits for a writer, a writer for a reader) until the start is over.
std::optional<InstanceLock::Result> AcquireWithinBound(InstanceLock& lock, const QString& folder, const QString& pipe)
{
    std::future<InstanceLock::Result> acquired =
        std::async(std::launch::async, [&lock, folder] { return lock.Acquire(folder); });
    if (acquired.wait_for(std::chrono::milliseconds(kProcessStepMs)) == std::future_status::ready)
        return acquired.get();
    const QByteArray name = QFile::encodeName(pipe);
    while (acquired.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const int mode : {O_WRONLY, O_RDONLY}) {
            const int fd = ::open(name.constData(), mode | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    acquired.get();
    return std::nullopt;
}

// Whatever lies at the lock's path but a regular file of a lock's size (a named pipe, which any
// user of a shared folder can make; a huge file; a link; a folder) holds the start back at once
// with the file named to be deleted, and stays as it was: the start neither waits on it for a
// writer nor reads it whole.
TEST(InstanceLockFiles, WhatIsNoLockFileHoldsTheStartBackAtOnce)
{
    using namespace std::chrono_literals;
    const QByteArray ended =
        QByteArray::number(EndedProcess()) + "\nPERM_SIM\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    enum class Kind { Pipe, Sparse, Link, Folder };
    struct Row {
        const char* name;
        Kind kind;
        mode_t type;
    };
    const Row rows[] = {
        {"a named pipe", Kind::Pipe, S_IFIFO},
        {"a sparse file of 1 GiB that begins as a lock naming an ended program", Kind::Sparse, S_IFREG},
        {"a link to an old lock naming an ended program", Kind::Link, S_IFLNK},
        {"a folder", Kind::Folder, S_IFDIR},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
        const QByteArray name = QFile::encodeName(path);
        const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
        switch (r.kind) {
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(name.constData(), 0666), 0);
            break;
        case Kind::Sparse:
            WriteLockFile(folder.path(), ended, 48h);
            ASSERT_EQ(::truncate(name.constData(), off_t(1) << 30), 0);
            break;
        case Kind::Link:
            ASSERT_TRUE(QDir().mkdir(elsewhere));
            WriteLockFile(elsewhere, ended, 48h);
            ASSERT_EQ(
                ::symlink(QFile::encodeName(QDir(elsewhere).filePath(QStringLiteral("PERM_SIM.lock"))).constData(),
                          name.constData()),
                0);
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        }
        struct stat before {};
        ASSERT_EQ(::lstat(name.constData(), &before), 0);
        const peakmemory::PeakRise memory;
        InstanceLock lock(1h);
        const std::optional<InstanceLock::Result> result = AcquireWithinBound(lock, folder.path(), path);
        ASSERT_TRUE(result.has_value()) << "the start waited on the pipe";
        EXPECT_EQ(*result, InstanceLock::Result::Unconfirmed);
        EXPECT_TRUE(lock.Reason().contains(QDir::toNativeSeparators(path))) << lock.Reason().toStdString();
        EXPECT_TRUE(lock.Reason().contains(QLatin1String("not a file that PERM-SIM writes. Delete that file")))
            << lock.Reason().toStdString();
        // Nothing of the file was read into memory.
        if (memory.Valid()) {
            EXPECT_LT(memory.Bytes(), 64LL << 20);
        }
        struct stat after {};
        ASSERT_EQ(::lstat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, r.type);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

// A lock naming a process of this user that runs a program of the same name from another folder
// (a crashed run's number taken by it) names no program of this folder: the start takes the lock
// over instead of ending without a word.
TEST(InstanceLockFiles, ThisUsersProgramFromAnotherFolderDoesNotEndTheStart)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // A program of this test's file name in another folder, which runs until it is ended.
    const QString namesake = other.filePath(QFileInfo(self).fileName());
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), namesake));
    QProcess running;
    running.start(namesake, {QStringLiteral("600")});
    ASSERT_TRUE(running.waitForStarted(kProcessStepMs));
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(running.processId())).symLinkTarget(), namesake);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray owner = QByteArray::number(running.processId()) + '\n'
                             + QFile::encodeName(QFileInfo(self).fileName()) + '\n'
                             + QSysInfo::machineHostName().toUtf8() + '\n';
    WriteLockFile(folder.path(), owner, std::chrono::seconds(0));
    InstanceLock lock(std::chrono::hours(1));
    EXPECT_EQ(lock.Acquire(folder.path()), InstanceLock::Result::Acquired);
    running.kill();
    running.waitForFinished(kProcessStepMs);
}

// While it lives, this thread opens, makes and removes files as an ordinary user would: as the
// user itself, or, for a test run as root (whom no file mode stops), as the user "nobody"
// through the file-system identity of this thread alone.
class OrdinaryFileUser {
public:
    OrdinaryFileUser()
    {
        if (::geteuid() != 0)
            return;
        m_switched = true;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~OrdinaryFileUser()
    {
        if (!m_switched)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    OrdinaryFileUser(const OrdinaryFileUser&) = delete;
    OrdinaryFileUser& operator=(const OrdinaryFileUser&) = delete;
    // False when root could not take the ordinary identity.
    bool Ordinary() const { return !m_switched || ::setfsuid(uid_t(-1)) == kNobody; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_switched = false;
};

// What `lock` gives a start in `folder` by an ordinary user: its result and the reason told;
// none when root could not take the ordinary identity.
using OrdinaryStart = std::pair<InstanceLock::Result, QString>;
std::optional<OrdinaryStart> AcquireAsOrdinaryUser(InstanceLock& lock, const QString& folder)
{
    const OrdinaryFileUser ordinary;
    if (!ordinary.Ordinary())
        return std::nullopt;
    const InstanceLock::Result result = lock.Acquire(folder);
    return OrdinaryStart{result, lock.Reason()};
}

// A program folder shared by two users, in which one user's PERM-SIM runs and its lock file was
// removed: the other user's start cannot look into that user's closed temporary folder, so it
// cannot tell whether the folder is in use. It says that the folder may belong to a PERM-SIM of
// that user that still runs, and may be removed only once that has ended; every file stays.
TEST_F(ProgramRun, AnotherUsersFolderTheStartCannotLookIntoIsToldAsPerhapsInUse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's files";
    // Every user may make and remove files in the program folder.
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder.path()).constData(), 0777), 0);
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("ps6tmp")));
    const QStringList names{QStringLiteral("pmsdtemp.txt"), QStringLiteral("PMSD001.txt")};
    for (const QString& name : names) {
        const QString path = TempPath() + u'/' + name;
        ASSERT_TRUE(WriteFile(path, name.toUtf8()));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kAnotherUser, kAnotherUser), 0);
    }
    const QByteArray temp = QFile::encodeName(TempPath());
    ASSERT_EQ(::chown(temp.constData(), kAnotherUser, kAnotherUser), 0);
    ASSERT_EQ(::chmod(temp.constData(), 0700), 0);
    // That user's PERM-SIM holds its folder as it runs.
    testsupport::FolderHolder running(TempPath());
    ASSERT_TRUE(running.Hold());

    MessageAnswerer answerer(QMessageBox::Ok);
    {
        const OrdinaryFileUser ordinary;
        ASSERT_TRUE(ordinary.Ordinary());
        EXPECT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::CannotRun);
    }
    ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
    const QString& shown = answerer.Texts()[0];
    for (const QString& told :
         {QStringLiteral("The temporary folder cannot be created:\n%1\n").arg(QDir::toNativeSeparators(TempPath())),
          QStringLiteral("A folder of %1 lies there").arg(FileOwnerName(kAnotherUser)),
          QStringLiteral("cannot look into (Permission denied), so it cannot tell whether the folder is in use"),
          QStringLiteral("it may belong to a PERM-SIM of that user that still runs from this program folder"),
          QStringLiteral("Once no PERM-SIM of that user runs from this program folder, that user or the computer's "
                         "administrator may remove the folder or move it elsewhere, and not before")})
        EXPECT_TRUE(shown.contains(told)) << told.toStdString() << ": " << shown.toStdString();
    if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR"); !shot.isEmpty())
        answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgTempFolderPerhapsInUse.png")));
    QStringList kept = QDir(TempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    kept.sort();
    EXPECT_EQ(kept, QStringList({QStringLiteral("PMSD001.txt"), QStringLiteral("pmsdtemp.txt")}));
    EXPECT_TRUE(testsupport::HeldByAProgram(TempPath()));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("PERM_SIM.lock"))));
    EXPECT_EQ(TitleWindow(), nullptr);
}

// A lock nobody may read proves no owner either, nor does one naming a program that has ended:
// old (or, naming an ended program, of any age), it is taken over, whether or not this user may
// write it, as long as the folder is writable and the kernel's table of file locks shows that no
// process holds it. A young one, one a process holds, one in a folder this user cannot change, and
// one whose holders cannot be read (no table, or a table read from a PID namespace that does not
// see every process) holds the start back with the file named and stays.
TEST(InstanceLockFiles, AnOldLockThisUserMayNotOpenIsTakenOverWhereNothingHoldsIt)
{
    using namespace std::chrono_literals;
    using Result = InstanceLock::Result;
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray owner = "4242\nPERM_SIM\n" + here + "\n";
    const QByteArray ended = QByteArray::number(EndedProcess()) + "\nPERM_SIM\n" + here + "\n";
    // The locks processes hold: the kernel's table, without or with this test holding the lock
    // file; a table written to list other files only, to list the lock file's inode on its own
    // device or on another one, or empty, as a PID namespace that sees no holder lists them; or no
    // table to read.
    enum class Table { Kernel, KernelHeldHere, OtherFiles, ThisFile, ThisInodeElsewhere, EmptyHeldHere, Missing };
    // How the link naming this process's PID namespace reads: the initial namespace, or another.
    const char* const initial = InstanceLock::kInitialPidNamespace;
    const char* const contained = "pid:[4026532417]";
    const char* const kHeld = "is held by a program";
    const char* const kUnseen = "cannot see every program that runs on this computer";
    struct Row {
        const char* name;
        mode_t lockMode;
        QByteArray content;
        std::chrono::seconds age;
        mode_t folderMode;
        Table table;
        const char* pidNamespace;
        Result expected;
        const char* reasonNames;  // what the reason must name besides the file
    };
    const Row rows[] = {
        {"mode 000, old", 0000, owner, 48h, 0777, Table::Kernel, initial, Result::Acquired, ""},
        {"mode 000, being written", 0000, owner, 0s, 0777, Table::Kernel, initial, Result::Unconfirmed, ""},
        {"mode 000, old, folder read-only", 0000, owner, 48h, 0555, Table::Kernel, initial, Result::Unconfirmed, ""},
        {"write-only, old", 0222, owner, 48h, 0777, Table::Kernel, initial, Result::Acquired, ""},
        {"read-only, garbled, old", 0444, "\x01\xff not a lock", 48h, 0777, Table::Kernel, initial, Result::Acquired,
         ""},
        // A killed program's lock that this user may read but not write, as another user's lock
        // of mode 644 is (written by root when the test runs as root).
        {"read-only, names an ended program", 0444, ended, 0s, 0777, Table::Kernel, initial, Result::Acquired, ""},
        {"mode 644, names an ended program", 0644, ended, 0s, 0777, Table::Kernel, initial, Result::Acquired, ""},
        {"mode 000, old, held", 0000, owner, 48h, 0777, Table::KernelHeldHere, initial, Result::Unconfirmed, kHeld},
        {"mode 000, old, other files held", 0000, owner, 48h, 0777, Table::OtherFiles, initial, Result::Acquired, ""},
        {"mode 000, old, listed on its device", 0000, owner, 48h, 0777, Table::ThisFile, initial, Result::Unconfirmed,
         kHeld},
        // btrfs subvolumes and overlays report other devices to stat than the table names.
        {"mode 000, old, its inode listed on another device", 0000, owner, 48h, 0777, Table::ThisInodeElsewhere,
         initial, Result::Unconfirmed, "may be held by a program"},
        // From another PID namespace (a container, a sandbox) a running PERM-SIM's lock looks like
        // a killed one's: the lock may be a running program's, and the user is not sent to delete it.
        {"mode 000, old, held, table read in another PID namespace", 0000, owner, 48h, 0777, Table::EmptyHeldHere,
         contained, Result::Unconfirmed, kUnseen},
        {"read-only, names an ended program, held, table read in another PID namespace", 0444, ended, 0s, 0777,
         Table::EmptyHeldHere, contained, Result::Unconfirmed, kUnseen},
        {"mode 000, old, other files held, table read in another PID namespace", 0000, owner, 48h, 0777,
         Table::OtherFiles, contained, Result::Unconfirmed, kUnseen},
        {"mode 000, old, no lock table", 0000, owner, 48h, 0777, Table::Missing, initial, Result::Unconfirmed, ""},
    };
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? mode_t(info.st_mode & 07777) : mode_t(-1);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
        WriteLockFile(folder.path(), r.content, r.age);
        const QString pidNamespace = folder.filePath(QStringLiteral("pid"));
        MakeNamespaceLink(pidNamespace, r.pidNamespace);
        QString table = QString::fromLatin1(InstanceLock::kLockTable);
        QFile holding(path);
        if (r.table == Table::KernelHeldHere || r.table == Table::EmptyHeldHere) {
            // Held as the program holds its lock, before this user may no longer open it.
            ASSERT_TRUE(holding.open(QIODevice::ReadOnly));
            ASSERT_EQ(::flock(holding.handle(), LOCK_EX | LOCK_NB), 0);
        }
        if (r.table != Table::Kernel && r.table != Table::KernelHeldHere)
            table = folder.filePath(QStringLiteral("locks"));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Lines as the kernel writes them: the device's numbers in hex, then the inode.
        const auto device = [](dev_t number) {
            return QByteArray::number(major(number), 16).rightJustified(2, '0') + ':'
                   + QByteArray::number(minor(number), 16).rightJustified(2, '0') + ':';
        };
        const auto line = [](int index, const QByteArray& file) {
            return QByteArray::number(index) + ": FLOCK  ADVISORY  WRITE 4242 " + file + " 0 EOF\n";
        };
        if (r.table == Table::OtherFiles) {
            ASSERT_TRUE(WriteFile(table, line(1, device(info.st_dev) + QByteArray::number(info.st_ino + 1))
                                             + "2: POSIX  ADVISORY  WRITE 4243 " + device(info.st_dev)
                                             + QByteArray::number(info.st_ino * 10) + " 0 EOF\n"));
        }
        if (r.table == Table::ThisFile) {
            ASSERT_TRUE(WriteFile(table, line(1, device(info.st_dev) + QByteArray::number(info.st_ino))));
        }
        if (r.table == Table::ThisInodeElsewhere) {
            ASSERT_TRUE(WriteFile(table, line(1, device(makedev(major(info.st_dev) + 1, minor(info.st_dev) + 7))
                                                     + QByteArray::number(info.st_ino))));
        }
        if (r.table == Table::EmptyHeldHere) {
            ASSERT_TRUE(WriteFile(table, ""));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), r.lockMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), r.folderMode), 0);
        InstanceLock lock(1h, table, pidNamespace);
        const std::optional<OrdinaryStart> start = AcquireAsOrdinaryUser(lock, folder.path());
        ASSERT_TRUE(start.has_value());
        const auto& [result, reason] = *start;
        EXPECT_EQ(result, r.expected);
        if (r.expected == Result::Acquired) {
            qint64 pid = 0;
            QString host, program;
            EXPECT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &program));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
        } else {
            EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QLatin1String(r.reasonNames))) << reason.toStdString();
            // A lock that a process holds for certain, or may hold unseen, is not one to delete.
            const bool mayBeHeld = r.reasonNames == kHeld || r.reasonNames == kUnseen;
            EXPECT_EQ(reason.contains(QLatin1String("delete")), !mayBeHeld) << reason.toStdString();
            EXPECT_EQ(reason.contains(QLatin1String("container or a sandbox")), r.reasonNames == kUnseen)
                << reason.toStdString();
            EXPECT_EQ(modeOf(path), r.lockMode);  // left for the user to judge
        }
        lock.Release();
    }
}

// A process of another user that makes the lock file `path` of mode `mode` and holds it as the
// program does (an flock lock), until this object goes. It tells through a pipe when it holds the
// lock, and it ends when the other end of a second pipe closes, so it never outlives its test,
// even one that dies. Only root can start it.
class ForeignLockHolder {
public:
    enum class State { Holding, NoOtherUser, Failed };

    ForeignLockHolder(const QString& path, mode_t mode)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(release, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // System calls only: this process is a copy of one that runs several threads.
            ::close(ready[0]);
            ::close(release[1]);
            char state = 'u';
            if (::setgroups(0, nullptr) == 0 && ::setgid(kAnotherUser) == 0 && ::setuid(kAnotherUser) == 0) {
                state = 'f';
                ::umask(0);
                const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    state = 'h';
            }
            if (::write(ready[1], &state, 1) == 1) {
                char byte = 0;
                ssize_t got = 0;
                while ((got = ::read(release[0], &byte, 1)) > 0 || (got < 0 && errno == EINTR)) {}
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char state = 0;
        ssize_t got = 0;
        while (m_pid > 0 && (got = ::read(ready[0], &state, 1)) < 0 && errno == EINTR) {}
        ::close(ready[0]);
        if (got == 1)
            m_state = state == 'h' ? State::Holding : state == 'u' ? State::NoOtherUser : State::Failed;
    }
    ~ForeignLockHolder()
    {
        ::close(m_release);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ForeignLockHolder(const ForeignLockHolder&) = delete;
    ForeignLockHolder& operator=(const ForeignLockHolder&) = delete;

    State state() const { return m_state; }
    qint64 Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    State m_state = State::Failed;
};

// A lock that another user's program holds, or that names a live process which is not this
// user's program, is neither taken over nor a reason to end in silence: the start is held back
// with the file named, and the file stays. Only root can make the processes and files of another
// user; the start itself runs as an ordinary user.
TEST(InstanceLockFiles, ALockThatIsNotThisUsersRunningProgramIsKeptAndNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process, and make a file, of another user";
    using namespace std::chrono_literals;
    using Result = InstanceLock::Result;
    // A live process of this user that is not the program: the number of a crashed run reused.
    QProcess unrelated;
    unrelated.start(QStringLiteral("cat"), {});
    ASSERT_TRUE(unrelated.waitForStarted(kProcessStepMs));
    struct Row {
        const char* name;
        bool held;  // another user's program holds the lock, which names it; else it names `unrelated`
        mode_t mode;
        const char* firstLine;  // null: the process named
        const char* told;       // what the reason says besides the file
        bool toDelete;          // the user is told to delete the file
    };
    const Row rows[] = {
        {"another user's program holds it, mode 600", true, 0600, nullptr, "is held by a program", false},
        {"another user's program holds it, mode 644", true, 0644, nullptr, "is held by a program", false},
        {"another user's lock names a live process that is not the program", false, 0644, nullptr,
         "it is not PERM-SIM started by you", true},
        // The file another program holds names no process: no program of this one wrote it.
        {"another user's program holds a file whose first line names no process", true, 0644, "a lock of mine",
         "not a lock that PERM-SIM wrote", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Writable by every user, without the sticky bit: any user may remove the lock.
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
        const QByteArray name = QFile::encodeName(path);
        std::optional<ForeignLockHolder> holder;
        qint64 named = unrelated.processId();
        if (r.held) {
            holder.emplace(path, r.mode);
            if (holder->state() == ForeignLockHolder::State::NoOtherUser)
                GTEST_SKIP() << "no process can run as user " << kAnotherUser << " here";
            ASSERT_EQ(holder->state(), ForeignLockHolder::State::Holding);
            named = holder->Pid();
        }
        // Written by a run that started two days ago.
        const QByteArray firstLine = r.firstLine != nullptr ? QByteArray(r.firstLine) : QByteArray::number(named);
        WriteLockFile(folder.path(), firstLine + "\nPERM_SIM\n" + QSysInfo::machineHostName().toUtf8() + "\n", 48h);
        if (!r.held) {
            ASSERT_EQ(::chown(name.constData(), kAnotherUser, kAnotherUser), 0);
            ASSERT_EQ(::chmod(name.constData(), r.mode), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        // The kernel's table lists the holder, a process of this test's PID namespace, as it lists
        // every holder in the initial namespace.
        const QString pidNamespace = folder.filePath(QStringLiteral("pid"));
        MakeNamespaceLink(pidNamespace, InstanceLock::kInitialPidNamespace);
        InstanceLock lock(1h, QString::fromLatin1(InstanceLock::kLockTable), pidNamespace);
        const std::optional<OrdinaryStart> start = AcquireAsOrdinaryUser(lock, folder.path());
        ASSERT_TRUE(start.has_value());
        const auto& [result, reason] = *start;
        EXPECT_EQ(result, Result::Unconfirmed);
        EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(r.told))) << reason.toStdString();
        // A lock that PERM-SIM holds is not one to delete; the program holding it is perhaps the
        // PERM-SIM of the user whose lock it is.
        EXPECT_EQ(reason.contains(QLatin1String("delete"), Qt::CaseInsensitive), r.toDelete) << reason.toStdString();
        EXPECT_EQ(
            reason.contains(
                QStringLiteral("perhaps PERM-SIM started from this folder by %1.").arg(FileOwnerName(kAnotherUser))),
            r.held && r.firstLine == nullptr)
            << reason.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, r.mode);
    }
    unrelated.kill();
    unrelated.waitForFinished(kProcessStepMs);
}

// A lock that this user's PERM-SIM holds but could not write its owner into (a full disk, a
// quota) holds a second start back, and the user learns that the program holding it is perhaps
// their own PERM-SIM, not another user's.
TEST(InstanceLockFiles, AnEmptyLockOfThisUsersProgramIsToldAsTheirs)
{
    using namespace std::chrono_literals;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
    // The kernel's table lists every holder, as it does in the initial PID namespace.
    const QString pidNamespace = folder.filePath(QStringLiteral("pid"));
    MakeNamespaceLink(pidNamespace, InstanceLock::kInitialPidNamespace);
    const QString table = QString::fromLatin1(InstanceLock::kLockTable);
    InstanceLock running(1h, table, pidNamespace);
    {
        const FillingDisk full(folder.path(), 0);
        ASSERT_EQ(running.Acquire(folder.path()), InstanceLock::Result::Acquired);
    }
    ASSERT_EQ(QFileInfo(path).size(), 0);

    InstanceLock second(1h, table, pidNamespace);
    EXPECT_EQ(second.Acquire(folder.path()), InstanceLock::Result::Unconfirmed);
    const QString& reason = second.Reason();
    EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QLatin1String("perhaps PERM-SIM started from this folder by you.")))
        << reason.toStdString();
    EXPECT_FALSE(reason.contains(QLatin1String("another user"))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QLatin1String("delete"), Qt::CaseInsensitive)) << reason.toStdString();
}

// The start itself: a lock that proves nothing is either taken over or named to the user,
// never an end without a word.
TEST_F(ProgramRun, ALockWithoutAProvedOwnerNeverEndsTheStartSilently)
{
    using namespace std::chrono_literals;
    WriteLockFile(m_folder.path(), "1\nPERM_SIM\nanother-computer\n", 48h);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    EXPECT_EQ(Main({m_folder.path(), kNoTitleMs}), StartResult::CannotRun);
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("PERM_SIM.lock")))))
        << shown.toStdString();
    EXPECT_EQ(TitleWindow(), nullptr);
    EXPECT_FALSE(QDir(TempPath()).exists());

    // An old empty lock, as a start cut off before it wrote its owner leaves: taken over.
    WriteLockFile(m_folder.path(), "", 48h);
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
}

// A start runs only with a lock that a later start sees. Each step of making the lock (making its
// file, looking at it, taking its flock lock) fails in turn, and every step from each one on, with
// or without room on the disk to write the lock's owner. The start then either holds the lock
// (its flock lock, which a later start meets, even where its owner could not be written), or
// does not run, says why, and leaves nothing that keeps a later start out.
TEST(InstanceLockFiles, AStartRunsOnlyWithALockThatALaterStartSees)
{
    using namespace std::chrono_literals;
    using Result = InstanceLock::Result;
    const unsigned steps = FailingCalls::Open | FailingCalls::Fstat | FailingCalls::Flock;
    int count = 0;
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        InstanceLock lock(1h);
        const FailingCalls counted(folder.path(), steps, 0, false, EIO);
        ASSERT_EQ(lock.Acquire(folder.path()), Result::Acquired);
        count = counted.Seen();
    }
    ASSERT_GE(count, 3);
    // Room on the disk for the lock's owner: enough, none, or a few bytes of it.
    const std::optional<std::size_t> rooms[] = {std::nullopt, 0, 3};
    for (int first = 1; first <= count + 1; ++first) {
        for (const bool onward : {false, true}) {
            for (const std::optional<std::size_t>& room : rooms) {
                if (first > count && (onward || !room))
                    continue;  // no step fails: the rows above and the disk alone
                SCOPED_TRACE(testing::Message() << "step " << first << (onward ? " on" : " alone") << ", room "
                                                << (room ? int(*room) : -1));
                QTemporaryDir folder;
                ASSERT_TRUE(folder.isValid());
                const QString path = folder.filePath(QStringLiteral("PERM_SIM.lock"));
                InstanceLock lock(1h);
                Result result = Result::Unavailable;
                {
                    const FailingCalls failing(folder.path(), steps, first, onward, EIO);
                    std::optional<FillingDisk> disk;
                    if (room)
                        disk.emplace(folder.path(), *room);
                    result = lock.Acquire(folder.path());
                    EXPECT_GT(failing.Failed() + (disk ? int(disk->Refused()) : 0), 0);
                }
                // A later start, which takes over at once a lock that names no owner if nothing
                // holds it.
                InstanceLock later(0ms);
                const Result seen = later.Acquire(folder.path());
                if (result == Result::Acquired) {
                    EXPECT_NE(seen, Result::Acquired);
                    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                    ASSERT_GE(probe, 0);
                    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
                    ::close(probe);
                    // Left empty, it names no process by mistake.
                    if (room) {
                        EXPECT_EQ(QFileInfo(path).size(), 0);
                    }
                } else {
                    EXPECT_EQ(result, Result::Unavailable);
                    EXPECT_TRUE(lock.Reason().contains(QDir::toNativeSeparators(path))) << lock.Reason().toStdString();
                    EXPECT_TRUE(lock.Reason().contains(QLatin1String("cannot be made: Input/output error")))
                        << lock.Reason().toStdString();
                    EXPECT_EQ(seen, Result::Acquired) << later.Reason().toStdString();
                }
            }
        }
    }
}

// The start itself: without a lock it says why, with the advice that fits the error, and does not
// run; nothing of it is left.
TEST_F(ProgramRun, AStartThatCannotMakeItsLockSaysWhyAndDoesNotRun)
{
    // The advice for each kind of error; a message gives its own and no other.
    const char* const kDisk = "Make room on the disk";
    const char* const kQuota = "within your disk quota";
    const char* const kAccess = "for write access to the folder";
    const char* const kReadOnly = "on a disk that is read-only";
    const char* const kNoLocks = "keeps no file locks";
    const char* const kOther = "Mend what the error names";
    const char* const kAdvice[] = {kDisk, kQuota, kAccess, kReadOnly, kNoLocks, kOther};
    struct Row {
        const char* name;
        FailingCalls::Call step;
        int error;
        const char* why;
        const char* advice;
    };
    const Row rows[] = {
        {"no room for the lock file", FailingCalls::Open, ENOSPC, "the disk is full", kDisk},
        {"over the disk quota", FailingCalls::Open, EDQUOT, "Disk quota exceeded", kQuota},
        {"no write access", FailingCalls::Open, EACCES, "Permission denied", kAccess},
        {"not permitted", FailingCalls::Open, EPERM, "Operation not permitted", kAccess},
        {"a read-only disk", FailingCalls::Open, EROFS, "Read-only file system", kReadOnly},
        {"no lock to be had", FailingCalls::Flock, ENOLCK, "No locks available", kNoLocks},
        {"a file system without locks", FailingCalls::Flock, EOPNOTSUPP, "Operation not supported", kNoLocks},
        {"a failing disk", FailingCalls::Open, EIO, "Input/output error", kOther},
    };
    const QString path = m_folder.filePath(QStringLiteral("PERM_SIM.lock"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MessageAnswerer answerer(QMessageBox::Ok);
        StartResult result = StartResult::Started;
        {
            const FailingCalls failing(m_folder.path(), r.step, 1, true, r.error);
            result = Main({m_folder.path(), kNoTitleMs});
        }
        EXPECT_EQ(result, StartResult::CannotRun);
        ASSERT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join(u'|').toStdString();
        const QString& shown = answerer.Texts()[0];
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("cannot be made: %1.").arg(QLatin1String(r.why))))
            << shown.toStdString();
        for (const char* advice : kAdvice)
            EXPECT_EQ(shown.contains(QLatin1String(advice)), advice == r.advice)
                << advice << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String("then start PERM-SIM again"))) << shown.toStdString();
        if (const QString shot = qEnvironmentVariable("PERMSIM_SHOT_DIR");
            !shot.isEmpty() && r.step == FailingCalls::Open && r.error == ENOSPC)
            answerer.Pictures()[0].save(QDir(shot).filePath(QStringLiteral("msgNoLock.png")));
        EXPECT_EQ(TitleWindow(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(TempPath()));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A copy of the real program in a fresh folder of its own, started as another process.
class ProgramCopy {
public:
    ProgramCopy()
    {
        EXPECT_TRUE(m_folder.isValid() && m_runtime.isValid());
        EXPECT_TRUE(QFile::copy(QStringLiteral(PERMSIM_PROGRAM), m_folder.filePath(QStringLiteral("PERM_SIM"))));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A private run-time folder, so the platform has nothing to warn about.
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    }
    // Starts the program; a crash of it writes no core file.
    bool Start(QProcess& process) const
    {
        process.setProcessEnvironment(m_environment);
        process.setProgram(m_folder.filePath(QStringLiteral("PERM_SIM")));
        process.setChildProcessModifier([addressSpace = m_addressSpace, ignored = m_ignored] {
            const rlimit noCoreFile{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCoreFile);
            if (addressSpace > 0) {
                const rlimit limit{addressSpace, addressSpace};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (ignored != 0)
                std::signal(ignored, SIG_IGN);
        });
        process.start();
        return process.waitForStarted(kProcessStepMs);
    }
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // Sets a variable of the program's environment.
    void Set(const QString& name, const QString& value) { m_environment.insert(name, value); }
    // Takes a variable out of the program's environment.
    void Unset(const QString& name) { m_environment.remove(name); }
    // Limits the address space of the program to `bytes` (ulimit -v).
    void LimitAddressSpace(rlim_t bytes) { m_addressSpace = bytes; }
    // Starts the program with `signal` ignored, as a shell starts a job in the background.
    void Ignore(int signal) { m_ignored = signal; }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_environment;
    rlim_t m_addressSpace = 0;
    int m_ignored = 0;
};

// The working files of the first case, as the main window's load writes them into the working
// folder: each is put in place whole under its own name, and the first of them only once the
// start holds that folder and has emptied it.
const QStringList kFirstCaseFiles{QStringLiteral("PMSD001.txt"), QStringLiteral("PMSD001G.txt"),
                                  QStringLiteral("pmsdgtmp.txt"), QStringLiteral("pmsdtemp.txt")};

// True when every thread of the process `pid` is stopped by a signal: the kernel shows the state
// "T" in each thread's status ("pid (name) state ...", the name holding any character).
bool ProcessStopped(qint64 pid)
{
    const QDir threads(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return false;
    for (const QString& id : ids) {
        QFile status(threads.filePath(id + QStringLiteral("/stat")));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = status.readAll();
        const qsizetype name = line.lastIndexOf(')');
        if (name < 0 || line.mid(name + 2, 1) != "T")
            return false;
    }
    return true;
}

// Holds a running program still for as long as it lives (SIGSTOP, and the kernel's word that
// every thread has stopped), then lets it go on (SIGCONT): whatever changes meanwhile in the
// folders it works in was done by another process, wherever the program was in its own work.
class HeldStill {
public:
    explicit HeldStill(const QProcess& process) : m_pid(pid_t(process.processId()))
    {
        m_held = m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0
                 && QTest::qWaitFor([this] { return ProcessStopped(m_pid); }, kProcessStepMs);
    }
    ~HeldStill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }
    HeldStill(const HeldStill&) = delete;
    HeldStill& operator=(const HeldStill&) = delete;
    bool Held() const { return m_held; }

private:
    pid_t m_pid;
    bool m_held = false;
};

// The real program, started twice from the same folder.
TEST(ProgramProcess, SecondProcessEndsWithoutAWindowWhileTheFirstRuns)
{
    const ProgramCopy copy;
    const QString temp = copy.Path(QStringLiteral("ps6tmp"));
    // A file of the first program's working folder that the program itself never makes.
    const QString marker = temp + QStringLiteral("/left-by-the-first.txt");

    QProcess first;
    ASSERT_TRUE(copy.Start(first));
    // Once its working files are there, the folder is the first program's: a file put there
    // earlier would have kept the first start out of it.
    ASSERT_EVENTUALLY(QDir(temp).entryList(QDir::Files, QDir::Name) == kFirstCaseFiles);
    ASSERT_TRUE(WriteFile(marker, "case of the first"));

    QProcess second;
    {
        // Only the second start can touch the folder meanwhile.
        const HeldStill still(first);
        ASSERT_TRUE(still.Held());
        ASSERT_TRUE(copy.Start(second));
        ASSERT_TRUE(second.waitForFinished(kProcessStepMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        // It ended by itself, so it never reached a window or a message box, both of which wait
        // for the user; and it said nothing.
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(second.readAllStandardError().isEmpty());
        EXPECT_TRUE(QFile::exists(marker));
    }
    EXPECT_EQ(first.state(), QProcess::Running);

    // A first program that dies leaves its lock and folder; the next start takes both over and
    // empties the folder of what the program made (a file it never makes would keep the folder).
    first.kill();
    ASSERT_TRUE(first.waitForFinished(kProcessStepMs));
    ASSERT_TRUE(QFile::exists(marker));
    ASSERT_TRUE(QFile::remove(marker));
    const QString leftOver = temp + QStringLiteral("/curvefit.txt");
    ASSERT_TRUE(WriteFile(leftOver, "a fit of the first"));
    QProcess third;
    ASSERT_TRUE(copy.Start(third));
    ASSERT_EVENTUALLY(QDir(temp).exists() && !QFile::exists(leftOver));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(kProcessStepMs);
}

// The files of the folder `folder`: name, inode and bytes, so that a file replaced by one of the
// same bytes shows too.
QStringList FilesWithInodes(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        struct stat info {};
        QFile bytes(file.filePath());
        const bool read = ::lstat(QFile::encodeName(file.filePath()).constData(), &info) == 0
                          && bytes.open(QIODevice::ReadOnly);
        files.append(QStringLiteral("%1 %2 %3")
                         .arg(file.fileName())
                         .arg(read ? qulonglong(info.st_ino) : 0)
                         .arg(read ? QString::fromLatin1(bytes.readAll().toHex()) : QStringLiteral("unread")));
    }
    return files;
}

// The real program runs from a folder; its lock file is removed while it runs (by hand, thought
// stale, or by another user of a shared program folder), and the program is started again from
// the same folder. The second start takes a new lock but finds the working folder held by the
// program that runs: it leaves every working file of that program as it is (the same files, the
// same bytes) and does not run. The first program goes on, and its exit removes its folder.
TEST(ProgramProcess, AStartLeavesTheFolderOfAProgramThatRunsAfterItsLockFileWasRemoved)
{
    const ProgramCopy copy;
    const QString temp = copy.Path(QStringLiteral("ps6tmp"));
    const QString lock = copy.Path(QStringLiteral("PERM_SIM.lock"));
    QProcess first;
    ASSERT_TRUE(copy.Start(first));
    // The first program holds its working folder and works in it.
    ASSERT_EVENTUALLY(QDir(temp).entryList(QDir::Files, QDir::Name) == kFirstCaseFiles);
    // Held still, it may be anywhere in its start-up or after it; the folder as it holds it then
    // can be changed only by the second start.
    std::optional<HeldStill> still(std::in_place, first);
    ASSERT_TRUE(still->Held());
    const QStringList files = FilesWithInodes(temp);
    ASSERT_TRUE(QFile::remove(lock));

    QProcess second;
    ASSERT_TRUE(copy.Start(second));
    // The second start has made its own lock: from then on it has its quit signal handler, and
    // whatever it does with the working folder happens before it looks at any event.
    qint64 owner = 0;
    ASSERT_EVENTUALLY(second.state() == QProcess::NotRunning
                      || (QLockFile(lock).getLockInfo(&owner, nullptr, nullptr) && owner == second.processId()));
    ASSERT_EQ(second.state(), QProcess::Running);
    // Told that another PERM-SIM uses the folder, it waits for its message to be read; a quit
    // signal ends it there.
    ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0);
    ASSERT_TRUE(second.waitForFinished(kProcessStepMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);  // it could not run
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_EQ(FilesWithInodes(temp), files);

    still.reset();
    EXPECT_EQ(first.state(), QProcess::Running);
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(kProcessStepMs));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(temp));
}

// The real program ended by the session (SIGTERM, as at logout) or from a terminal (SIGINT, or
// SIGHUP as its window closes): it cleans up as its Exit command does, whether the main window is
// up or not yet.
TEST(ProgramProcess, QuitSignalsCleanUpAsExitDoes)
{
    struct Row {
        int signal;
        bool afterFirstCase;  // else as soon as the working folder exists, maybe under the title
    };
    const Row rows[] = {{SIGTERM, true},  {SIGINT, true},  {SIGHUP, true},
                        {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "signal " << row.signal << (row.afterFirstCase ? ", main window" : ""));
        const ProgramCopy copy;
        const QString temp = copy.Path(QStringLiteral("ps6tmp"));
        const QString lock = copy.Path(QStringLiteral("PERM_SIM.lock"));
        QProcess process;
        ASSERT_TRUE(copy.Start(process));
        // The first case's file is written by the main window's load; the signal is handled by
        // the event loop, which runs again only once that load has ended and the window is shown.
        const QString waitFor = row.afterFirstCase ? temp + QStringLiteral("/PMSD001.txt") : temp;
        ASSERT_EVENTUALLY(QFileInfo::exists(waitFor));
        ASSERT_TRUE(QFile::exists(lock));
        ASSERT_EQ(::kill(pid_t(process.processId()), row.signal), 0);
        ASSERT_TRUE(process.waitForFinished(kProcessStepMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(temp));
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

// The system refuses one of the threads that the start makes for the pictures, each in turn:
// the program paints its windows with the others and, told to quit, ends as usual, although
// the refused thread is never there for Qt's end to wait for.
TEST(ProgramProcess, AThreadRefusedAtTheStartLeavesAProgramThatRunsAndEnds)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's runtime must be the first library loaded, so the program ends at once
    // under a preloaded one that refuses threads.
    GTEST_SKIP() << "a preloaded library cannot come before the address sanitizer's runtime";
#endif
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kImageThreads);
    for (int refused = 1; refused <= threads; ++refused) {
        SCOPED_TRACE(testing::Message() << "thread " << refused << " refused");
        ProgramCopy copy;
        copy.Set(QStringLiteral("LD_PRELOAD"), QStringLiteral(PERMSIM_REFUSED_THREAD));
        copy.Set(QStringLiteral("PERMSIM_REFUSED_THREAD"), QString::number(refused));
        const QString temp = copy.Path(QStringLiteral("ps6tmp"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        ASSERT_TRUE(copy.Start(process));
        // Written once the main window's load has ended, after the title window was painted.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QFileInfo::exists(temp + QStringLiteral("/PMSD001.txt")); }, kProcessStepMs))
            << "the first case was not loaded";
        ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
        ASSERT_TRUE(process.waitForFinished(kProcessStepMs)) << "the program did not end";
        const QByteArray output = process.readAll();
        EXPECT_TRUE(output.contains("Thread creation error")) << "no thread was refused: " << output.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(temp));
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("PERM_SIM.lock"))));
    }
}

// An X server of its own (Xvfb) for the programs a test starts: on X the first window shown
// starts Qt's accessibility bridge, whose D-Bus connection waits for a thread of its own.
class XServer {
public:
    XServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        // -displayfd writes the display's number, once it is ready, to standard output.
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                 QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp")});
        if (!m_server.waitForStarted(kProcessStepMs))
            return;
        QByteArray said;
        while (!said.contains('\n') && m_server.waitForReadyRead(kProcessStepMs))
            said += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(kProcessStepMs))
            m_server.kill();
        m_server.waitForFinished(kProcessStepMs);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // The display to start programs on; empty when no server could be started.
    const QString& Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// How long a start may take at most before the test takes it for one that waits for ever: far
// beyond what any start takes on a loaded machine.
constexpr int kStartHangBoundMs = 120 * 1000;

// What a start that ended by itself, with `told` on its error output, told and how it ended: a
// refused thread with the status of a start that cannot run, a crash (a library whose allocation
// failed, before the main window had painted its first frame) by its signal, with the reason.
void ExpectStartEndedWithTheReason(const QProcess& process, const QByteArray& told)
{
    if (process.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(process.exitCode(), kExitStatusCannotRun) << told.toStdString();
        EXPECT_TRUE(told.contains("PERM-SIM cannot start: the system refused a thread")) << told.toStdString();
        return;
    }
    // Qt gives the signal that ended a process as its exit code.
    const char* name = sigabbrev_np(process.exitCode());
    EXPECT_TRUE(name != nullptr && told.contains(QByteArray("PERM-SIM cannot start: it ended on SIG") + name + " ("))
        << "signal " << process.exitCode() << ": " << told.toStdString();
}

// A start on X that the system refuses a thread or address space to, each in turn: every start
// either shows its main window, and then ends on a quit signal as usual, or ends by itself with
// the reason on the error output, as a start that could not run or by the signal it crashed on,
// leaving neither its lock nor its temporary folder. None waits. The starts run side by side.
// Among them a start whose pool threads were all refused, so that the pool asks for threads
// again as it paints, and that is refused every thread once its first case is written: the first
// paint of the main window, which waits for the pool's threads, is refused one.
TEST(ProgramProcess, AStartShortOfThreadsOrAddressSpaceShowsItsWindowOrEnds)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's runtime comes before a preloaded library and reserves more address space
    // than any of these limits.
    GTEST_SKIP() << "a preloaded library cannot come before the address sanitizer's runtime";
#endif
    const XServer server;
    if (server.Display().isEmpty())
        GTEST_SKIP() << "Xvfb cannot be started here (the set-up script installs the package xvfb)";
    struct Row {
        int refusedThread;      // from 1, in the order asked for; 0: none
        int refusedThrough;     // the last one refused from refusedThread on
        bool refusedOnceCase;   // and every one asked for once the first case is written
        rlim_t addressSpaceMB;  // 0: no limit
    };
    std::vector<Row> rows;
    // The X event reader, the pool's threads, the accessibility bridge's D-Bus connection and the
    // first case's copy are the first threads of a start on X.
    for (int refused = 1; refused <= 8; ++refused)
        rows.push_back({refused, refused, false, 0});
    const int poolThreads = std::clamp(QThread::idealThreadCount(), 1, kImageThreads);
    rows.push_back({2, 1 + poolThreads, true, 0});
    // Around the space the start takes: the pool's threads, the windows' libraries and the memory
    // reserve come first, so that a thread Qt asks for later is refused within this range.
    for (rlim_t limit = 250; limit <= 650; limit += 25)
        rows.push_back({0, 0, false, limit});
    struct Start {
        std::unique_ptr<ProgramCopy> copy = std::make_unique<ProgramCopy>();
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    };
    std::vector<Start> starts(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        ProgramCopy& copy = *starts[i].copy;
        copy.Set(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        copy.Set(QStringLiteral("DISPLAY"), server.Display());
        if (row.refusedThread > 0) {
            copy.Set(QStringLiteral("LD_PRELOAD"), QStringLiteral(PERMSIM_REFUSED_THREAD));
            copy.Set(QStringLiteral("PERMSIM_REFUSED_THREAD"), QString::number(row.refusedThread));
            copy.Set(QStringLiteral("PERMSIM_REFUSED_THROUGH"), QString::number(row.refusedThrough));
        }
        if (row.refusedOnceCase)
            copy.Set(QStringLiteral("PERMSIM_REFUSED_ONCE"), copy.Path(QStringLiteral("ps6tmp/PMSD001.txt")));
        copy.LimitAddressSpace(row.addressSpaceMB * 1024 * 1024);
        ASSERT_TRUE(copy.Start(*starts[i].process));
    }
    // A start that has written its first case is decided: it shows its main window, or it ends by
    // itself before that window has painted, and its first case goes with its folder.
    std::vector<bool> caseWritten(rows.size(), false);
    const auto decided = [&](std::size_t i) {
        if (QFileInfo::exists(starts[i].copy->Path(QStringLiteral("ps6tmp/PMSD001.txt"))))
            caseWritten[i] = true;
        return caseWritten[i] || starts[i].process->state() == QProcess::NotRunning;
    };
    (void)QTest::qWaitFor(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < rows.size(); ++i)
                all = decided(i) && all;
            return all;
        },
        kStartHangBoundMs);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "threads " << row.refusedThread << " to " << row.refusedThrough
                                        << (row.refusedOnceCase ? " and all once the first case is written" : "")
                                        << " refused, address space " << row.addressSpaceMB << " MB");
        QProcess& process = *starts[i].process;
        const ProgramCopy& copy = *starts[i].copy;
        if (!decided(i)) {
            ADD_FAILURE() << "the start still waits after " << kStartHangBoundMs / 1000 << " s";
            process.kill();
            process.waitForFinished(kProcessStepMs);
            continue;
        }
        bool windowShown = process.state() != QProcess::NotRunning;
        if (windowShown) {
            // Its main window is up, or it ends by itself as it paints: a quit signal ends it as
            // usual, or the start has ended meanwhile. A start that waits for ever never ends.
            ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
            if (!process.waitForFinished(kStartHangBoundMs)) {
                ADD_FAILURE() << "the program did not end on a quit signal";
                process.kill();
                process.waitForFinished(kProcessStepMs);
                continue;
            }
            windowShown = process.exitStatus() == QProcess::NormalExit && process.exitCode() == kExitStatusRan;
        }
        const QByteArray told = process.readAllStandardError();
        if (!windowShown)
            ExpectStartEndedWithTheReason(process, told);
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("ps6tmp"))))
            << "status " << process.exitCode() << (windowShown ? ", ended on a quit signal: " : ": ")
            << told.toStdString()
            << QDir(copy.Path(QStringLiteral("ps6tmp")))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(u' ')
                   .toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("PERM_SIM.lock"))))
            << "status " << process.exitCode() << ": " << told.toStdString();
    }
}

// A start that a library crashes, as one does whose allocation failed, at the thread asked for
// in turn: while the start holds its lock (the pool's threads, asked for by the main thread) and
// once the first case's working files are in the folder (the first case's copy), by each of the
// fatal signals, by an overflow of the main thread's stack, and by an exception out of a thread.
// Each ends by its signal, as it would without the handler, with the reason on the error output,
// leaving neither its lock nor its temporary folder. Memory is named only where the program knows
// it ran short: a std::bad_alloc ended it, or the system refused a thread of the pool before (the
// start goes on with fewer). The starts run side by side.
TEST(ProgramProcess, AStartThatCrashesEndsWithTheReasonAndLeavesNeitherLockNorFolder)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a preloaded library cannot come before the address sanitizer's runtime";
#endif
    const int poolThreads = std::clamp(QThread::idealThreadCount(), 1, kImageThreads);
    struct Row {
        int thread;                // from 1, in the order asked for
        const char* how;           // PERMSIM_CRASH_HOW
        int signal;                // the signal it ends by
        const char* reason;        // as told
        bool memoryShort;          // the program knows that memory ran short
        bool poolRefused = false;  // the system refuses the pool's first thread before
    };
    std::vector<Row> rows;
    for (const int thread : {1, poolThreads + 1}) {
        rows.push_back({thread, "SIGSEGV", SIGSEGV, "SIGSEGV (an access to memory it does not have)", false});
        rows.push_back({thread, "SIGBUS", SIGBUS, "SIGBUS (an access to memory that is not there)", false});
        rows.push_back({thread, "SIGABRT", SIGABRT, "SIGABRT (an abort)", false});
        rows.push_back({thread, "SIGFPE", SIGFPE, "SIGFPE (an arithmetic error)", false});
        rows.push_back({thread, "SIGILL", SIGILL, "SIGILL (an illegal instruction)", false});
        rows.push_back({thread, "stack", SIGSEGV, "SIGSEGV (an access to memory it does not have)", false});
        rows.push_back({thread, "thread", SIGABRT, "SIGABRT (an abort)", true});
    }
    rows.push_back({poolThreads + 1, "SIGSEGV", SIGSEGV, "SIGSEGV (an access to memory it does not have)", true, true});
    struct Start {
        std::unique_ptr<ProgramCopy> copy = std::make_unique<ProgramCopy>();
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    };
    std::vector<Start> starts(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ProgramCopy& copy = *starts[i].copy;
        // The program asks the crashing library, which counts every thread asked for, then the
        // refusing one.
        copy.Set(QStringLiteral("LD_PRELOAD"), rows[i].poolRefused
                                                   ? QStringLiteral(PERMSIM_CRASHING_THREAD ":" PERMSIM_REFUSED_THREAD)
                                                   : QStringLiteral(PERMSIM_CRASHING_THREAD));
        copy.Set(QStringLiteral("PERMSIM_CRASH_THREAD"), QString::number(rows[i].thread));
        copy.Set(QStringLiteral("PERMSIM_CRASH_HOW"), QString::fromLatin1(rows[i].how));
        if (rows[i].poolRefused)
            copy.Set(QStringLiteral("PERMSIM_REFUSED_THREAD"), QStringLiteral("1"));
        ASSERT_TRUE(copy.Start(*starts[i].process));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "thread " << row.thread << ", " << row.how
                                        << (row.poolRefused ? ", a pool thread refused before" : ""));
        QProcess& process = *starts[i].process;
        const ProgramCopy& copy = *starts[i].copy;
        if (!process.waitForFinished(kStartHangBoundMs)) {
            ADD_FAILURE() << "the start did not end";
            process.kill();
            process.waitForFinished(kProcessStepMs);
            continue;
        }
        const QByteArray told = process.readAllStandardError();
        // A process that a signal ended: Qt gives the signal as its exit code.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << told.toStdString();
        EXPECT_EQ(process.exitCode(), row.signal) << told.toStdString();
        const QByteArray reason = QByteArray("PERM-SIM cannot start: it ended on ") + row.reason + " while it started";
        EXPECT_TRUE(told.contains(reason + (row.memoryShort ? ", after memory" : ".\n"))) << told.toStdString();
        EXPECT_EQ(told.contains("raise the limit on the address space"), row.memoryShort) << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("ps6tmp"))));
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("PERM_SIM.lock"))));
    }
}

// A start without a display it can use: no display named, one where no X server runs, a platform
// that does not exist. Qt tells why and aborts; the start adds that it ended on SIGABRT, naming no
// shortage of memory, and ends by that signal. It had not made its lock yet.
TEST(ProgramProcess, AStartWithoutADisplayItCanUseEndsByQtsAbortWithoutNamingMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's handlers report fatal signals in that build";
#endif
    struct Row {
        const char* name;
        const char* platform;
        const char* display;  // null: none named
        const char* qtSays;
    };
    const Row rows[] = {
        {"no display named", "xcb", nullptr, "could not connect to display"},
        {"no X server at the display", "xcb", ":64999", "could not connect to display"},
        {"a platform that does not exist", "nowhere", nullptr, "no Qt platform plugin could be initialized"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramCopy copy;
        copy.Set(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(row.platform));
        if (row.display)
            copy.Set(QStringLiteral("DISPLAY"), QString::fromLatin1(row.display));
        else
            copy.Unset(QStringLiteral("DISPLAY"));
        copy.Unset(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess process;
        ASSERT_TRUE(copy.Start(process));
        ASSERT_TRUE(process.waitForFinished(kStartHangBoundMs)) << "the start did not end";
        const QByteArray told = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << told.toStdString();
        EXPECT_EQ(process.exitCode(), SIGABRT) << told.toStdString();
        EXPECT_TRUE(told.contains(row.qtSays)) << told.toStdString();
        EXPECT_TRUE(told.contains("PERM-SIM cannot start: it ended on SIGABRT (an abort) while it started.\n"))
            << told.toStdString();
        EXPECT_FALSE(told.contains("memory")) << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("PERM_SIM.lock"))));
        EXPECT_FALSE(QFileInfo::exists(copy.Path(QStringLiteral("ps6tmp"))));
    }
}

// The real program started with the terminal's SIGINT or SIGHUP ignored, as a script starts a job
// in the background (&) or as nohup does: once the program runs, that signal changes nothing; a
// SIGTERM then ends it as its Exit does.
TEST(ProgramProcess, ATerminalSignalIgnoredAtTheStartLeavesTheProgramRunning)
{
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        ProgramCopy copy;
        copy.Ignore(signal);
        const QString temp = copy.Path(QStringLiteral("ps6tmp"));
        QProcess process;
        ASSERT_TRUE(copy.Start(process));
        // Written by the main window's load, long after the quit signals' handler is in place.
        ASSERT_EVENTUALLY(QFileInfo::exists(temp + QStringLiteral("/PMSD001.txt")));
        // The kernel's word: the signal is ignored, so one sent now is dropped as it is sent.
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        qulonglong ignored = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigIgn:"))
                ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
        EXPECT_NE(ignored & (1ULL << (signal - 1)), 0u) << "the signal is not ignored";
        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
        ASSERT_TRUE(process.waitForFinished(kProcessStepMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), kExitStatusRan);
        EXPECT_FALSE(QFileInfo::exists(temp));
    }
}

TEST_F(ProgramRun, MenusOpenOneOptionsDialogAndOneAboutWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    auto* window = qobject_cast<frmSPACE*>(MainWindow());
    ASSERT_NE(window, nullptr);
    window->ToolsOptions_Click();
    window->ToolsOptions_Click();
    const QList<frmOPTN*> options = window->findChildren<frmOPTN*>();
    ASSERT_EQ(options.size(), 1);
    EXPECT_TRUE(options.first()->isVisible());
    EXPECT_FALSE(options.first()->isModal());

    window->HelpVer_Click();
    window->HelpVer_Click();
    const QList<frmVINFO*> about = window->findChildren<frmVINFO*>();
    ASSERT_EQ(about.size(), 1);
    EXPECT_TRUE(about.first()->isVisible());
    EXPECT_EQ(about.first()->lblVer->text(), QStringLiteral("6.1.0011"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProgramRun, LoadEndsWithTheFirstCase)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    auto* tabs = MainWindow()->Control<QTabBar>(QStringLiteral("tbsD"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("PMSD001"));
    EXPECT_EQ(MainWindow()->CaseShown, 1);
    EXPECT_EQ(MainWindow()->ConditionCaption[1], QStringLiteral("In Vitro Condition"));
    EXPECT_EQ(MainWindow()->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
}

// The parameter pages are filled from the first case once their lists exist, so a box shows
// its value and the unit list beside it the stored unit.
TEST_F(ProgramRun, LoadFillsTheParameterPagesFromTheFirstCase)
{
    ASSERT_NO_FATAL_FAILURE(StartToMainWindow());
    const MainForm* window = MainWindow();
    const auto* v1 = window->Control<QLineEdit>(QStringLiteral("txt4P(0)"));
    const auto* volumeUnit = window->Control<QComboBox>(QStringLiteral("cbo4P(0)"));
    ASSERT_NE(v1, nullptr);
    ASSERT_NE(volumeUnit, nullptr);
    EXPECT_EQ(v1->text(), QStringLiteral("1.00000E+05"));
    EXPECT_EQ(volumeUnit->currentText(), QStringLiteral("[mL]"));
    EXPECT_EQ(window->Control<QLineEdit>(QStringLiteral("txt0P"))->text(), QStringLiteral("48"));
}
