// A bound on a wait that must never happen: opening a pipe for reading waits for a writer.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

// @brief Frees whoever waits on the pipe at a path for a writer, once a generous bound has passed
// without Done(): a test of something that must never wait on a pipe then fails on Fired()
// instead of hanging. The bound only decides when to stop waiting, never the outcome.
class PipeWatchdog {
public:
    static constexpr std::chrono::seconds kBound{30};

    explicit PipeWatchdog(const QString& path, std::chrono::milliseconds bound = kBound)
        : m_name(QFile::encodeName(path)), m_thread([this, bound] { Watch(bound); })
    {
    }
    ~PipeWatchdog()
    {
        Done();
        m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // What was watched has ended.
    void Done()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
    }
    // True when a reader had to be freed.
    bool Fired() const { return m_fired; }

private:
    void Watch(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, bound, [this] { return m_done; }))
            return;
        m_fired = true;
        // A writer's open lets a waiting reader's open through; closed at once, it leaves the
        // reader at the end of the file. A reader may open the pipe again, so this goes on.
        while (!m_done) {
            const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; });
        }
    }

    const QByteArray m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;  // last: it uses everything above
};

}  // namespace testsupport
