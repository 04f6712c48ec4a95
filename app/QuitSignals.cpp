#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// Write end and read end of the pipe from the signal handler to the event loop.
int g_quitPipe[2] = {-1, -1};
// The process that installed the handler; a child forked from it shares the pipe.
pid_t g_installer = 0;

extern "C" void WriteQuitByte(int signal)
{
    // Only async-signal-safe calls here; errno belongs to the code that was interrupted.
    const int saved = errno;
    // A child forked by a library (libdbus's helper) is ended by the signal, as without the
    // handler: its byte would end the program that forked it. The handler was reset as it ran.
    if (::getpid() != g_installer) {
        ::raise(signal);
        errno = saved;
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_quitPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool InstallQuitSignalHandler(QObject* owner, std::function<void()> quit)
{
    if (g_quitPipe[0] < 0 && ::pipe2(g_quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_quitPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [quit = std::move(quit)] {
        char bytes[16];
        while (::read(g_quitPipe[0], bytes, sizeof bytes) > 0) {}
        quit();
    });
    g_installer = ::getpid();
    struct sigaction action = {};
    action.sa_handler = WriteQuitByte;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the first signal asks the program to end; a second one, while the first
    // waits for the event loop, ends it at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A program started to outlive its terminal (nohup) finds SIGHUP ignored, and one that a
        // script started in the background finds SIGINT ignored, so that a Ctrl+C meant for the
        // script leaves it running: they stay so.
        struct sigaction before = {};
        if (signal != SIGTERM && ::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
        sigaddset(&quitSignals, signal);
    }
    // A program started by one that blocks these signals inherits the block: lift it.
    return ::pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr) == 0;
}
