// A bound on a wait that must never happen and that nothing in the process could end, such as
// a painting that waits for a thread the system never made.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace testsupport {

// @brief While it lives, a wait that lasts a generous bound ends the test program with a failure
// that names what hung, instead of leaving it hanging. It takes no thread (an alarm signal ends
// the program), so it works where threads cannot be made. The bound only decides when to stop
// waiting, never the outcome. One at a time.
class HangBound {
public:
    static constexpr unsigned kBoundSeconds = 180;

    explicit HangBound(const char* what, unsigned seconds = kBoundSeconds)
    {
        static constexpr char kPrefix[] = "\nFAILED: still waiting after the bound: ";
        const std::size_t length = std::min(std::strlen(what), sizeof Told() - sizeof kPrefix - 2);
        std::memcpy(Told(), kPrefix, sizeof kPrefix - 1);
        std::memcpy(Told() + sizeof kPrefix - 1, what, length);
        ToldLength() = sizeof kPrefix - 1 + length;
        Told()[ToldLength()++] = '\n';
        struct sigaction action {};
        action.sa_handler = Fire;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &m_before);
        alarm(seconds);
    }
    ~HangBound()
    {
        alarm(0);
        sigaction(SIGALRM, &m_before, nullptr);
    }
    HangBound(const HangBound&) = delete;
    HangBound& operator=(const HangBound&) = delete;

private:
    static char* Told()
    {
        static char told[512];
        return told;
    }
    static std::size_t& ToldLength()
    {
        static std::size_t length = 0;
        return length;
    }
    // Only what may be done in a signal handler: tell, then end.
    static void Fire(int)
    {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, Told(), ToldLength());
        _exit(EXIT_FAILURE);
    }

    struct sigaction m_before {};
};

}  // namespace testsupport
