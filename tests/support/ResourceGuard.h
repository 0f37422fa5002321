#pragma once

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

// Bounds a piece of a test that could hang or run away with memory: a watchdog thread ends the
// process with a message once the time limit passes or the resident memory has grown by more
// than the given amount, so a regression fails the test instead of freezing the machine. The
// limits are meant to be generous; they catch explosions, not slowness.
class ResourceGuard
{
public:
    ResourceGuard(std::string what, std::chrono::seconds timeLimit, long long maxGrowthMiB)
        : m_what(std::move(what))
        , m_deadline(std::chrono::steady_clock::now() + timeLimit)
        , m_rssLimit(residentBytes() + maxGrowthMiB * sanitizerOverhead * 1024 * 1024)
        , m_thread([this] { watch(); })
    { }

    ~ResourceGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    ResourceGuard(const ResourceGuard &) = delete;
    ResourceGuard &operator=(const ResourceGuard &) = delete;

    static long long residentBytes()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
    }

private:
    // AddressSanitizer keeps freed blocks in quarantine and pads every block, so a sanitized
    // build holds a few times what the same code holds otherwise.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr long long sanitizerOverhead = 3;
#else
    static constexpr long long sanitizerOverhead = 1;
#endif

    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
            const char *exceeded = nullptr;
            if (std::chrono::steady_clock::now() > m_deadline)
                exceeded = "time limit";
            else if (residentBytes() > m_rssLimit)
                exceeded = "memory limit";
            if (exceeded) {
                std::fprintf(stderr, "FAILED: %s exceeded its %s\n", m_what.c_str(), exceeded);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::string m_what;
    std::chrono::steady_clock::time_point m_deadline;
    long long m_rssLimit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread; // last: it reads the members above
};
