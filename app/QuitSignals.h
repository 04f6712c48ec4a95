// Quitting on a signal: the session's SIGTERM (as at logout), the terminal's SIGINT (Ctrl+C) and
// SIGHUP (its window closed), unless the program was started with the terminal's signal ignored:
// SIGHUP by nohup, SIGINT by a script that started it in the background (&).
#pragma once

#include <functional>

class QObject;

// Runs `quit` on the user-interface thread, from the event loop, when the process receives
// SIGTERM, SIGINT or SIGHUP; the handler itself only writes a byte to a pipe. A second signal that
// comes before `quit` has ended the program ends it at once, as without the handler, and so does
// the signal in a child that a library forked from the program (before it runs another program).
// SIGINT and SIGHUP found ignored stay ignored. False when the pipe or the handler could not be
// set up. `owner` keeps the pipe's listener.
bool InstallQuitSignalHandler(QObject* owner, std::function<void()> quit);
