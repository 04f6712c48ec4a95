#include "ProgramMain.h"

#include "InstanceLock.h"
#include "StartCrashes.h"
#include "ThreadRefusal.h"
#include "frmSPACE.h"
#include "memoryreserve.h"
#include "modSTART.h"
#include "modelstate.h"
#include "paths.h"
#include "tempfolder.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <malloc.h>

namespace {

// The program's lock, once made: read by a fatal signal's handler, which must not make it.
std::atomic<const InstanceLock*> g_programLock{nullptr};

// Held from the start until the program ends.
InstanceLock& ProgramLock()
{
    static InstanceLock lock;
    g_programLock = &lock;
    return lock;
}

// Set by EndProgram, cleared by the start.
bool g_programEnded = false;
// Set by NoteStartCannotRun, cleared by the start.
bool g_startCannotRun = false;

// Set by the start when the system refused a thread of the global pool.
bool g_poolThreadRefused = false;

// True from the program's load until its main window has painted its first frame: every thread
// asked for meanwhile is one the start needs, unless the code that asks goes on without it.
std::atomic<bool> g_starting{true};
// Set by the first refused thread that ends the start, so that it is ended once.
std::atomic<bool> g_startEnding{false};

// What Qt tells as the system refuses a thread it asks for ("Thread creation error", or "Thread
// stack size error" for a stack the system will not give), from inside QThread::start.
constexpr QLatin1String kThreadRefusedPrefix("QThread::start: Thread ");

// The handler that was in place before a RefusedThreadCount took over; every message goes on to it.
std::atomic<QtMessageHandler> g_messagesOnward{nullptr};
// The count of the RefusedThreadCount that lives on this thread, or null.
thread_local int* t_refusedThreads = nullptr;
// Whether the default category told warnings and critical messages before a RefusedThreadCount
// made it tell them: what the logging rules silenced stays silent.
std::atomic<bool> g_warningsTold{true};
std::atomic<bool> g_criticalTold{true};

bool WasTold(QtMsgType type, const QMessageLogContext& context)
{
    // Qt's own messages outside any category (a null name) are the default category's too.
    if (context.category != nullptr
        && qstrcmp(context.category, QLoggingCategory::defaultCategory()->categoryName()) != 0)
        return true;
    if (type == QtWarningMsg)
        return g_warningsTold;
    if (type == QtCriticalMsg)
        return g_criticalTold;
    return true;
}

void CountRefusedThread(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_refusedThreads != nullptr && message.startsWith(kThreadRefusedPrefix))
        ++*t_refusedThreads;
    if (!WasTold(type, context))
        return;
    if (const QtMessageHandler onward = g_messagesOnward.load())
        onward(type, context, message);
    else  // another thread's message, in the moment the handler replaced is not noted
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// @brief While it lives, counts into `refused` the threads that the system refuses to the starts
// made on this thread: Qt tells of each on the thread that asked, before QThread::start returns,
// so the count is whole once the last start has returned. Qt tells it as a message of its default
// category, which logging rules may silence (QT_LOGGING_RULES="*=false"): the category tells its
// warnings meanwhile, and only messages it told before reach the handler in place before. One at
// a time.
class RefusedThreadCount {
public:
    explicit RefusedThreadCount(int& refused)
    {
        QLoggingCategory* category = QLoggingCategory::defaultCategory();
        g_warningsTold = category->isWarningEnabled();
        g_criticalTold = category->isCriticalEnabled();
        t_refusedThreads = &refused;
        g_messagesOnward = qInstallMessageHandler(CountRefusedThread);
        category->setEnabled(QtWarningMsg, true);
        category->setEnabled(QtCriticalMsg, true);
    }
    ~RefusedThreadCount()
    {
        QLoggingCategory* category = QLoggingCategory::defaultCategory();
        category->setEnabled(QtWarningMsg, g_warningsTold);
        category->setEnabled(QtCriticalMsg, g_criticalTold);
        qInstallMessageHandler(g_messagesOnward.exchange(nullptr));
        t_refusedThreads = nullptr;
        g_warningsTold = true;
        g_criticalTold = true;
    }
    RefusedThreadCount(const RefusedThreadCount&) = delete;
    RefusedThreadCount& operator=(const RefusedThreadCount&) = delete;
};

// Ends the start: threads refused from now on are met by the work that asked for them, and the
// fatal signals have the handlers they had before the start.
void EndStart()
{
    g_starting = false;
    StopCatchingStartCrashes();
}

// Waits for the first paint of a window's widgets, then ends the start once that painting has
// ended: the painting of the first frame still asks for threads (a large picture drawn in parts
// by the pool), and a picture that memory was too short for fails in it. The window's widgets are
// painted one after the other within the one event that paints the window, so the end waits for
// the event loop's next turn.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                EndStart();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

}  // namespace

void SetUpMemoryAllocator()
{
    // The C library raises this threshold to the size of each mapped buffer that is freed, so
    // after the chunks of a long case were formatted or read, buffers of megabytes would come
    // from the heap and stay with the process once freed. A fixed threshold keeps the default.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, kMallocArenas);
}

int KeepPoolThreads(QThreadPool& pool, int count, int waitMs)
{
    pool.setStackSize(kPoolStackBytes);
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(count);
    // Each task holds its thread until every task has run, so each is given a thread of its own.
    // A thread the system refused never runs its task: it is counted as Qt asks for it, and only
    // the tasks of the threads made are waited for. It still fills a place in the pool, so the
    // pool never tries to make it again.
    const auto arrived = std::make_shared<QSemaphore>();
    const auto leave = std::make_shared<QSemaphore>();
    int refused = 0;
    {
        const RefusedThreadCount counting(refused);
        const RefusalHandledHere fewerThreadsShareTheWork;
        for (int i = 0; i < count; ++i)
            pool.start([arrived, leave] {
                arrived->release();
                leave->acquire();
            });
    }
    const int coming = count - refused;
    const int made = arrived->tryAcquire(coming, waitMs) ? coming : arrived->available();
    leave->release(count);
    // With none made, the places are all taken by refused threads and the pool would run nothing:
    // it asks for threads again when work comes, as it does by default.
    if (made == 0)
        pool.setMaxThreadCount(2 * count);
    return made;
}

void KeepMemoryReserve()
{
    InstallMemoryReserve();
    static QMetaObject::Connection watch;
    QObject::disconnect(watch);
    watch = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [] {
        static bool told = false;
        // A message's own event loop: the room and the reserve are taken once it has gone.
        if (MessageHasTheRoom())
            return;
        if (RenewMemoryReserve()) {
            told = false;
            return;
        }
        if (told)
            return;
        told = true;
        // Told once the event loop runs again, not from inside its wait.
        QTimer::singleShot(0, [] {
            const MessageRoom room;
            QMessageBox shortOfMemory(QMessageBox::Warning, QStringLiteral("PERM-SIM"),
                                      QStringLiteral("PERM-SIM is short of memory. Save your cases, then close the "
                                                     "cases you do not need or other programs: a command that "
                                                     "runs out of memory now may end PERM-SIM."),
                                      QMessageBox::Ok, MainWindow());
            shortOfMemory.setObjectName(QStringLiteral("msgShortOfMemory"));
            shortOfMemory.exec();
        });
    });
}

StartResult Main(const StartOptions& options)
{
    g_programEnded = false;
    g_startCannotRun = false;
    g_starting = true;
    const QString folder = options.AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.AppFolder;
    const InstanceLock::Result result = ProgramLock().Acquire(folder);
    switch (result) {
    case InstanceLock::Result::HeldElsewhere:
        return StartResult::AlreadyRunning;
    case InstanceLock::Result::Unconfirmed:
    case InstanceLock::Result::Unavailable: {
        // Not proof that PERM-SIM runs, so not a silent end: the user learns which file to remove.
        // Without a lock no later start would see this one, so the start does not run either.
        const bool held = result == InstanceLock::Result::Unconfirmed;
        QMessageBox told(QMessageBox::Warning, QStringLiteral("PERM-SIM"), ProgramLock().Reason(), QMessageBox::Ok);
        told.setObjectName(held ? QStringLiteral("msgLockHeld") : QStringLiteral("msgNoLock"));
        told.exec();
        return StartResult::CannotRun;
    }
    case InstanceLock::Result::Acquired:
        break;
    }

    // Made before any window paints, while the system can still give threads. A thread it refused
    // even now leaves fewer to share the work; only when it refused them all are they asked for
    // again later.
    const int threads = std::clamp(QThread::idealThreadCount(), 1, kImageThreads);
    g_poolThreadRefused = KeepPoolThreads(*QThreadPool::globalInstance(), threads) < threads;
    ModelState& state = Model();
    state.UiCountry = GetSystemCountryName();
    state.DecimalComma = DecimalCommaFor(GetDecimalSeparator(), state.DecimalComma);
    state.AppFolder = AddTrailingBackslash(QDir(folder).absolutePath());

    auto* title = new frmTITLE(options.TitleShowMs);
    if (!title->Form_Load()) {
        delete title;
        ProgramLock().Release();
        return StartResult::CannotRun;
    }
    title->show();
    // The first window shown has had the threads that Qt makes for the windows (on X the
    // accessibility bridge's D-Bus connection, whose stack is 8 MiB of address space): the start
    // asks for no other it cannot go on without. The reserve is taken only now, so that it leaves
    // them their room, and before the first case is made, the first step that counts on it.
    KeepMemoryReserve();
    return StartResult::Started;
}

int RunProgram(const StartOptions& options)
{
    switch (Main(options)) {
    case StartResult::Started: {
        const int status = ProgramHasEnded() ? kExitStatusRan : QCoreApplication::exec();
        // A start that cannot run ends through the program's Exit, as any run does: the note it
        // left, not the event loop, tells it apart.
        return g_startCannotRun ? kExitStatusCannotRun : status;
    }
    case StartResult::AlreadyRunning:
        return kExitStatusRan;
    case StartResult::CannotRun:
        break;
    }
    return kExitStatusCannotRun;
}

void NoteStartCannotRun() { g_startCannotRun = true; }

void QuitFromSignal()
{
    if (auto* window = qobject_cast<frmSPACE*>(MainWindow())) {
        window->ExitWithoutQuestion();
        return;
    }
    // The title window waits for its timer; the main window never opens.
    if (frmTITLE* title = TitleWindow()) {
        title->tmrShow->stop();
        title->deleteLater();
    }
    if (const QString left = CleanUpOnExit(Model()); !left.isEmpty())
        qWarning("%s", qUtf8Printable(left));
    EndProgram();
}

bool ProgramHasEnded() { return g_programEnded; }

void NoteStartOver()
{
    if (QWidget* window = MainWindow())
        new FirstPaintWatch(window);
    else
        EndStart();
}

bool StartNeedsThread() { return g_starting && !RefusalHandledHere::Active(); }

void ThreadRefused(int error)
{
    if (!StartNeedsThread() || g_startEnding.exchange(true))
        return;
    // Qt goes on without a thread it was refused and then waits for it (the accessibility
    // bridge's D-Bus connection, the X event reader, a painting's part), where a window that shows
    // never answers or the start waits for ever. The start is cut short here, inside the call that
    // was refused: no window can be shown from inside it, so the user is told on the error output.
    std::fprintf(stderr, "%s\n", qUtf8Printable(RefusedThreadMessage(error)));
    std::fflush(nullptr);
    // The refusal may come on another thread while the user-interface thread goes on: the clean-up
    // reads only what was written aside for a fatal signal's handler, never the model state or
    // the lock that thread may be changing.
    CleanUpCrashedStart();
    std::_Exit(kExitStatusCannotRun);
}

QString RefusedThreadMessage(int error)
{
    return QStringLiteral("PERM-SIM cannot start: the system refused a thread that PERM-SIM needs (%1). Memory, or "
                          "the address space that PERM-SIM may use, is short. Close other programs, or raise the "
                          "limit on the address space (ulimit -v), then start PERM-SIM again.")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

void CleanUpCrashedStart()
{
    // Only what the start made: the temporary folder, when it was made, and the lock. The rest of
    // the program is not ended; the process ends next.
    const char* folder = nullptr;
    if (!RemoveTempFolderInSignal(IsWorkingFileName, &folder)) {
        WriteErrorInSignal("The temporary folder ");
        WriteErrorInSignal(folder);
        WriteErrorInSignal(
            " stays: it holds files PERM-SIM did not make, or it was replaced while PERM-SIM started.\n");
    }
    if (const InstanceLock* lock = g_programLock.load())
        lock->RemoveInSignal();
}

bool PoolThreadRefused() { return g_poolThreadRefused; }

void EndProgram()
{
    g_programEnded = true;
    ProgramLock().Release();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
