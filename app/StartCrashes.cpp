#include "StartCrashes.h"

#include "ProgramMain.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// What the handler writes around the signal's reason; the advice is that of a refused thread,
// whose cause a crash at the start most likely shares.
constexpr char kCrashBefore[] = "PERM-SIM cannot start: it ended on ";
constexpr char kCrashAfter[] = " while it started, most likely because memory, or the address space that PERM-SIM "
                               "may use, is short. Close other programs, or raise the limit on the address space "
                               "(ulimit -v), then start PERM-SIM again.\n";

// The alternate stack: in static storage, so that it exists from the program's load on. Far more
// than the handler and the system's signal frame take (a few pages).
constexpr std::size_t kAlternateStackBytes = 64 * 1024;
#if !defined(__SANITIZE_ADDRESS__)
alignas(64) char g_alternateStack[kAlternateStackBytes];
#endif

// The alternate stacks of the threads made during the start: a start makes fewer (the pool's, the
// X event reader, the accessibility bridge's D-Bus connection, the first case's copy). Each is
// taken for good by the thread it is given to.
constexpr std::size_t kThreadStacks = 16;
constexpr std::size_t kThreadStackBytes = 32 * 1024;
struct ThreadSlot {
    ThreadRoutine Routine = {};
    alignas(64) char Stack[kThreadStackBytes];
};
ThreadSlot g_threadSlots[kThreadStacks];
std::atomic<std::size_t> g_threadSlotsTaken{0};

extern "C" void* RunWithAlternateStack(void* argument)
{
    auto* slot = static_cast<ThreadSlot*>(argument);
    stack_t stack = {};
    stack.ss_sp = slot->Stack;
    stack.ss_size = sizeof slot->Stack;
    ::sigaltstack(&stack, nullptr);
    return slot->Routine.Start(slot->Routine.Argument);
}

struct Before {
    struct sigaction Actions[std::size(kStartCrashSignals)] = {};
    stack_t Stack = {};
};
Before g_before;
// True while the handlers are in place; read by every thread that asks for a thread.
std::atomic<bool> g_catching{false};

std::atomic<bool> g_crashed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

extern "C" void EndCrashedStart(int signal)
{
    // Another thread that crashes meanwhile waits for the first to end the process; a signal of
    // the thread that is ending it is blocked there (the handler's mask), and a fault of its own
    // then ends the process at once.
    if (g_crashed.exchange(true))
        for (;;)
            ::pause();
    WriteErrorInSignal(kCrashBefore);
    WriteErrorInSignal(StartCrashReason(signal));
    WriteErrorInSignal(kCrashAfter);
    CleanUpCrashedStart();
    // The status of a start that cannot run, as a refused thread's: the user was told why, and a
    // core of a process that ran short of memory would only fill the disk.
    ::_exit(kExitStatusCannotRun);
}

// Waits for the first paint of a window's widgets, then stops catching once that painting has
// ended: the window's widgets are painted one after the other within the one event that paints
// the window, so the stop waits for the event loop's next turn.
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
                StopCatchingStartCrashes();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
};

}  // namespace

const char* StartCrashReason(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (an access to memory it does not have)";
    case SIGBUS:
        return "SIGBUS (an access to memory that is not there)";
    case SIGABRT:
        return "SIGABRT (an abort)";
    case SIGFPE:
        return "SIGFPE (an arithmetic error)";
    case SIGILL:
        return "SIGILL (an illegal instruction)";
    default:
        return "";
    }
}

void WriteErrorInSignal(const char* text)
{
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= std::size_t(written);
    }
}

bool CatchStartCrashes()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    if (g_catching.load())
        return true;
    stack_t stack = {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    if (::sigaltstack(&stack, &g_before.Stack) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = EndCrashedStart;
    // Every other signal waits while the start is ended: a quit signal's handler, too.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    bool installed = true;
    for (std::size_t i = 0; i < std::size(kStartCrashSignals); ++i)
        installed = ::sigaction(kStartCrashSignals[i], &action, &g_before.Actions[i]) == 0 && installed;
    g_catching = true;
    if (!installed)
        StopCatchingStartCrashes();
    return installed;
#endif
}

ThreadRoutine WithAlternateStack(ThreadRoutine routine)
{
    if (!CatchingStartCrashes())
        return routine;
    const std::size_t taken = g_threadSlotsTaken.fetch_add(1);
    if (taken >= kThreadStacks)
        return routine;
    g_threadSlots[taken].Routine = routine;
    return {RunWithAlternateStack, &g_threadSlots[taken]};
}

void StopCatchingStartCrashes()
{
    if (!g_catching.load())
        return;
    g_catching = false;
    for (std::size_t i = 0; i < std::size(kStartCrashSignals); ++i)
        ::sigaction(kStartCrashSignals[i], &g_before.Actions[i], nullptr);
    // The stack in place before (none, as a rule) is put back; the static one is never freed.
    stack_t before = g_before.Stack;
    if ((before.ss_flags & SS_DISABLE) != 0) {
        before = {};
        before.ss_flags = SS_DISABLE;
    }
    ::sigaltstack(&before, nullptr);
}

void StopCatchingStartCrashesOncePainted(QWidget* window)
{
    if (window == nullptr)
        StopCatchingStartCrashes();
    else if (CatchingStartCrashes())
        new FirstPaintWatch(window);
}

bool CatchingStartCrashes() { return g_catching.load(); }
