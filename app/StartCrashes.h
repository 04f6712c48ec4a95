// A start that crashes: under a shortage of memory or address space, a library whose allocation
// failed may end the process with a fatal signal before the main window is up (an exception out of
// a thread of Qt's, a thread's stack overflowing, a picture that could not be made); so may a start
// without a display it can use, or a fault of the program's own. From the program's start until its
// main window has painted its first frame, such a signal ends the start as a refused thread does:
// the reason on the error output and the lock and the working folder given up. The signal then
// ends the process as it would have without the handler, so that the shell, a core file and a
// crash reporter see it.
#pragma once

#include <csignal>

// The fatal signals that end a start so; SIGABRT is also std::terminate's and abort's.
inline constexpr int kStartCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Takes over the fatal signals until StopCatchingStartCrashes, on an alternate stack of the
// calling thread and of every thread made meanwhile (WithAlternateStack), so that an overflow of a
// thread's stack is caught too. The stacks lie in the program's static storage: they are there
// from the load, whatever memory is left later. The handler writes the reason on the error output
// (StartCrashReason; memory is named only once it ran short, MemoryRanShort), calls
// CleanUpCrashedStart and raises the signal again with its default action, in async-signal-safe
// calls only. It acts only in the process that called this: a child forked meanwhile (before it
// runs another program) ends by the signal as if there were no handler. Until the stop, an
// exception that ends the program (std::terminate) is noted as memory run short when it is a
// std::bad_alloc. Called first thing in main(). Does nothing under the address sanitizer, whose
// own handlers report such a signal. False when a handler could not be installed.
bool CatchStartCrashes();

// A thread's routine and its argument.
struct ThreadRoutine {
    void* (*Start)(void*);
    void* Argument;
};

// What the program's pthread_create makes a thread with in place of `routine`: while the start's
// crashes are caught, one that first gives the new thread an alternate stack of its own, from a
// few in static storage, so that an overflow of that thread's stack (a thread of the pool has a
// small one) is caught too; else, or once those are taken, `routine` itself.
ThreadRoutine WithAlternateStack(ThreadRoutine routine);

// Puts back the handlers, the alternate stack and the terminate handler that were in place before
// CatchStartCrashes; nothing when it was not called.
void StopCatchingStartCrashes();

// True between CatchStartCrashes and StopCatchingStartCrashes.
bool CatchingStartCrashes();

// What the handler tells of the fatal signal `signal`: its name and what it means
// ("SIGSEGV (an access to memory it does not have)"), or where it came from when another process
// sent it (`sent`: "SIGSEGV (sent by another process)"); empty for another signal.
const char* StartCrashReason(int signal, bool sent);

// Writes the NUL-ended `text` whole on the error output; async-signal-safe.
void WriteErrorInSignal(const char* text);
