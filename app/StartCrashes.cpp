#include "StartCrashes.h"

#include "ProgramMain.h"
#include "memoryreserve.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <pthread.h>
#include <unistd.h>

namespace {

// What the handler writes around the signal's reason. Memory is named only where the program knows
// that it ran short; the advice is then that of a refused thread.
constexpr char kCrashBefore[] = "PERM-SIM cannot start: it ended on ";
constexpr char kCrashAfter[] = " while it started.\n";
constexpr char kCrashAfterShortage[] = " while it started, after memory, or the address space that PERM-SIM may use, "
                                       "ran short. Close other programs, or raise the limit on the address space "
                                       "(ulimit -v), then start PERM-SIM again.\n";

// Each fatal signal's name with what it means where the system raised it for the process itself,
// and where another process sent it.
struct CrashSignal {
    int Signal;
    const char* Raised;
    const char* Sent;
};
constexpr CrashSignal kCrashSignals[] = {
    {SIGSEGV, "SIGSEGV (an access to memory it does not have)", "SIGSEGV (sent by another process)"},
    {SIGBUS, "SIGBUS (an access to memory that is not there)", "SIGBUS (sent by another process)"},
    {SIGABRT, "SIGABRT (an abort)", "SIGABRT (sent by another process)"},
    {SIGFPE, "SIGFPE (an arithmetic error)", "SIGFPE (sent by another process)"},
    {SIGILL, "SIGILL (an illegal instruction)", "SIGILL (sent by another process)"},
};
static_assert(std::size(kCrashSignals) == std::size(kStartCrashSignals));

// The process that installed the handlers: a child forked from it inherits them, and its crash is
// its own.
std::atomic<pid_t> g_installer{0};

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
    std::terminate_handler Terminate = nullptr;
};
Before g_before;
// True while the handlers are in place; read by every thread that asks for a thread.
std::atomic<bool> g_catching{false};

std::atomic<bool> g_crashed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

// Ends the process by `signal` as its default action does (a core file where the limits allow
// one), from the handler of that signal: the default action put back, the signal let through on
// this thread and raised again.
[[noreturn]] void EndBySignal(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Reached only where the signal could not be raised again.
    ::_exit(kExitStatusCannotRun);
}

extern "C" void EndCrashedStart(int signal, siginfo_t* info, void*)
{
    // A child forked by a library of the start (libdbus's helper, before it runs its program)
    // shares none of what the start made: it ends by the signal alone.
    if (::getpid() != g_installer.load())
        EndBySignal(signal);
    // Another thread that crashes meanwhile waits for the first to end the process; a signal of
    // the thread that is ending it is blocked there (the handler's mask), and a fault of its own
    // then ends the process at once.
    if (g_crashed.exchange(true))
        for (;;)
            ::pause();
    // A signal sent by a process (kill, raise, abort: a code of zero or less) is sent from outside
    // unless the program sent it to itself.
    const bool sent = info != nullptr && info->si_code <= 0 && info->si_pid != ::getpid();
    WriteErrorInSignal(kCrashBefore);
    WriteErrorInSignal(StartCrashReason(signal, sent));
    WriteErrorInSignal(MemoryRanShort() ? kCrashAfterShortage : kCrashAfter);
    CleanUpCrashedStart();
    EndBySignal(signal);
}

// Notes an exception that ends the program as memory run short when it is a std::bad_alloc, then
// ends the program as the terminate handler before does (the C++ library's tells the exception,
// then aborts).
[[noreturn]] void NoteShortageAndTerminate()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            NoteMemoryShort();
        } catch (...) {
        }
    }
    if (g_before.Terminate != nullptr)
        g_before.Terminate();
    std::abort();
}

}  // namespace

const char* StartCrashReason(int signal, bool sent)
{
    for (const CrashSignal& crash : kCrashSignals)
        if (crash.Signal == signal)
            return sent ? crash.Sent : crash.Raised;
    return "";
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
    g_installer = ::getpid();
    struct sigaction action = {};
    action.sa_sigaction = EndCrashedStart;
    // Every other signal waits while the start is ended: a quit signal's handler, too.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    bool installed = true;
    for (std::size_t i = 0; i < std::size(kStartCrashSignals); ++i)
        installed = ::sigaction(kStartCrashSignals[i], &action, &g_before.Actions[i]) == 0 && installed;
    g_before.Terminate = std::set_terminate(NoteShortageAndTerminate);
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
    std::set_terminate(g_before.Terminate);
    // The stack in place before (none, as a rule) is put back; the static one is never freed.
    stack_t before = g_before.Stack;
    if ((before.ss_flags & SS_DISABLE) != 0) {
        before = {};
        before.ss_flags = SS_DISABLE;
    }
    ::sigaltstack(&before, nullptr);
}

bool CatchingStartCrashes() { return g_catching.load(); }
