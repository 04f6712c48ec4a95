// The program's way in and out.
#pragma once

#include "frmTITLE.h"

#include <QString>

class QThreadPool;

// What the start procedure needs from outside; the defaults are those of the real program.
struct StartOptions {
    QString AppFolder;               // empty: the folder of the running program
    int TitleShowMs = kTitleShowMs;  // time the title window stays up
};

enum class StartResult {
    Started,         // the title window is up; the event loop runs the program from here
    AlreadyRunning,  // another instance runs from the same folder; end silently
    CannotRun,       // the program cannot run and has told the user why (no working folder, no
                     // lock file, or a lock file that holds it back without proof that PERM-SIM runs)
};

// Sets up the C library's allocator for a program that may run under a limit on its address
// space: buffers of a quarter megabyte and more are mapped apart and given back to the system as
// soon as they are freed, whatever was freed before; and the threads share kMallocArenas arenas,
// each of which holds 64 MiB of address space whether it is used or not. Called first thing,
// before any thread or window exists.
void SetUpMemoryAllocator();

// Arenas of the C library at most: the user-interface thread's and one that every other thread
// shares. The C library would give each new thread an arena of its own, up to eight a processor:
// the X event reader, the pool's threads and the accessibility bridge's D-Bus connection then hold
// a few hundred megabytes of address space that the start needs under a limit.
inline constexpr int kMallocArenas = 2;

// Threads Qt's image work is given at most: it splits a large picture (a format conversion, a
// smooth scaling, a fill or scaled drawing of many lines) into parts that threads of the global
// pool work on while the painting waits for them.
inline constexpr int kImageThreads = 4;
// Stack of each pool thread, in bytes: the image work needs a few pages of it, and each stack
// is address space taken for the program's whole life.
inline constexpr unsigned kPoolStackBytes = 256 * 1024;
// How long the start waits at most for the pool's threads to run, in milliseconds. Only the
// threads made are waited for, and each runs within moments of being made: a thread the system
// refused is known as it is refused. The bound is reached only where a thread made cannot run
// for that long.
inline constexpr int kPoolThreadsWaitMs = 10000;

// Makes `count` threads in `pool`, each with a small stack, and keeps them for the pool's
// life: they never expire, and the pool makes no more (its most is `count`). Work handed to the
// pool later, painting's among it, then never waits for a thread that memory may be too short
// to make. Returns the number of threads made, once each of them runs, within `waitMs`; a thread
// the system refused is not waited for. It keeps its place and the pool waits for it when it is
// destroyed; when it refused all of them, the pool asks for threads again when work comes, as
// Qt's pools do.
int KeepPoolThreads(QThreadPool& pool, int count, int waitMs = kPoolThreadsWaitMs);

// Takes the memory reserve and, each time the event loop waits, takes it again once an
// allocation let it go; while it cannot, the user is told once that memory is short.
void KeepMemoryReserve();

// The start procedure: ends at once when another instance runs from the program folder on this
// machine, notes the country, the decimal separator and the program folder, then loads and
// shows the title window (which initialises the program and later opens the main window).
StartResult Main(const StartOptions& options = {});

// Exit statuses of the program.
inline constexpr int kExitStatusRan = 0;        // it ran, or another instance runs from its folder
inline constexpr int kExitStatusCannotRun = 1;  // it could not run and has told the user why

// The program from its start to its end, for main(): Main, then the event loop while the program
// runs. Returns the exit status: kExitStatusCannotRun for a start that cannot run, whether it ends
// before its event loop or in it (NoteStartCannotRun), else kExitStatusRan.
int RunProgram(const StartOptions& options = {});

// Notes that the start, past Main, cannot run after all (the first case has no files): the program
// ends with kExitStatusCannotRun however its end comes, a quit signal's included.
void NoteStartCannotRun();

// Ends the program as its Exit command does, without asking about changed cases: the session
// or the user sent a quit signal. Before the main window exists the start is cut short and
// cleaned up the same way.
void QuitFromSignal();

// True once EndProgram has run since the start: the program has ended before its event loop
// began (a quit signal handled while the title window first showed), which must not begin then.
bool ProgramHasEnded();

// Notes that the main window is up: the start is over once it has painted its first frame. From
// then on threads refused are met by the work that asked for them, and the fatal signals have the
// handlers they had before the start (StopCatchingStartCrashes). Without a main window the start
// is over at once.
void NoteStartOver();

// True when a thread asked for now, on this thread, is one the start cannot go on without: the
// start is not over, and the code that asks does not go on without it (RefusalHandledHere).
bool StartNeedsThread();

// Called with the error of every thread the system refuses (the program's pthread_create), on the
// thread that asked: a thread the start needs ends the program at once, from inside the call
// refused, with kExitStatusCannotRun, the reason told on the error output and the temporary
// folder and the lock given up (CleanUpCrashedStart). Any other refusal is left to the code that
// asked.
void ThreadRefused(int error);

// What the user is told when the system refused a thread the start needs, for the error `error`
// (an errno).
QString RefusedThreadMessage(int error);

// Gives up what a start that cannot go on made: removes the working files and the temporary
// folder and the lock file, and tells on the error output when the folder stays. Only
// async-signal-safe calls, on what was written aside for them as the folder and the lock were
// made, so that a handler of a fatal signal and a thread other than the user-interface thread can
// call it; the process ends next.
void CleanUpCrashedStart();

// True when the system refused a thread of Qt's global pool at the start: the pool, which Qt
// ends with the application, then waits for ever for that thread, so the program must end
// without ending the application.
bool PoolThreadRefused();

// Ends the program after the main window has unloaded: every other window closes, the
// program folder is free for the next start and the event loop ends.
void EndProgram();
