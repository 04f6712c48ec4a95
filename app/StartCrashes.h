// A start that crashes: under a shortage of memory or address space, a library whose allocation
// failed may end the process with a fatal signal before the main window is up (an exception out of
// a thread of Qt's, a thread's stack overflowing, a picture that could not be made). From the
// program's start until its main window has painted its first frame, such a signal ends the start
// as a refused thread does: the reason on the error output, the lock and the working folder given
// up, and the status of a start that cannot run.
#pragma once

#include <csignal>

class QWidget;

// The fatal signals that end a start so; SIGABRT is also std::terminate's and abort's.
inline constexpr int kStartCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Takes over the fatal signals until StopCatchingStartCrashes, on an alternate stack of the
// calling thread and of every thread made meanwhile (WithAlternateStack), so that an overflow of a
// thread's stack is caught too. The stacks lie in the program's static storage: they are there
// from the load, whatever memory is left later. The handler writes the reason on the error output
// (StartCrashReason), calls CleanUpCrashedStart and ends the process with kExitStatusCannotRun, in
// async-signal-safe calls only. Called first thing in main(). Does nothing under the address
// sanitizer, whose own handlers report such a signal. False when a handler could not be installed.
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

// Puts back the handlers and the alternate stack that were in place before CatchStartCrashes;
// nothing when it was not called.
void StopCatchingStartCrashes();

// Stops catching (StopCatchingStartCrashes) once `window`, just shown, has been painted for the
// first time: the painting of its first frame, in which a picture that memory was too short for
// fails, is still part of the start. Nothing when the crashes are not caught.
void StopCatchingStartCrashesOncePainted(QWidget* window);

// True between CatchStartCrashes and StopCatchingStartCrashes.
bool CatchingStartCrashes();

// What the handler tells of the fatal signal `signal`: its name and what it means
// ("SIGSEGV (an access to memory it does not have)"); empty for another signal.
const char* StartCrashReason(int signal);

// Writes the NUL-ended `text` whole on the error output; async-signal-safe.
void WriteErrorInSignal(const char* text);
