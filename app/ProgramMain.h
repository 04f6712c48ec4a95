// The program's way in and out.
#pragma once

#include "frmTITLE.h"

#include <QString>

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

// Buffers of a quarter megabyte and more are mapped apart and given back to the system as soon
// as they are freed, whatever was freed before. Called first thing, before any window exists.
void KeepLargeBuffersApart();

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

// Ends the program after the main window has unloaded: every other window closes, the
// program folder is free for the next start and the event loop ends.
void EndProgram();
