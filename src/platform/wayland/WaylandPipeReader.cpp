#include "platform/wayland/WaylandPipeReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void WaylandPipeReader::read(int fd, std::function<void(std::optional<QByteArray>)> done)
{
    new WaylandPipeReader(fd, std::move(done));
}

WaylandPipeReader::WaylandPipeReader(int fd, std::function<void(std::optional<QByteArray>)> done)
    : m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
    , m_done(std::move(done))
{
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    connect(&m_notifier, &QSocketNotifier::activated, this, &WaylandPipeReader::readAvailable);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    m_timeout.start(timeoutMilliseconds);
}

WaylandPipeReader::~WaylandPipeReader()
{
    ::close(m_fd);
}

void WaylandPipeReader::readAvailable()
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
        if (count > 0) {
            if (m_data.size() + count > maximumBytes)
                return finish(std::nullopt);
            m_data.append(buffer, count);
            continue;
        }
        if (count == 0)
            return finish(std::move(m_data));
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        return finish(std::nullopt);
    }
}

void WaylandPipeReader::finish(std::optional<QByteArray> result)
{
    m_notifier.setEnabled(false);
    m_timeout.stop();
    if (m_done) {
        const auto done = std::move(m_done);
        m_done = nullptr;
        done(std::move(result));
    }
    deleteLater();
}
