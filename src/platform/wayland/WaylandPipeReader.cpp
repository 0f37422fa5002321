#include "platform/wayland/WaylandPipeReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void WaylandPipeReader::read(int fd, Done done)
{
    new WaylandPipeReader(fd, std::move(done));
}

WaylandPipeReader::WaylandPipeReader(int fd, Done done)
    : m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
    , m_done(std::move(done))
{
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    connect(&m_notifier, &QSocketNotifier::activated, this, &WaylandPipeReader::readAvailable);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(Status::tooSlow); });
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
                return finish(Status::tooLarge);
            m_data.append(buffer, count);
            continue;
        }
        if (count == 0)
            return finish(Status::received);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        return finish(Status::failed);
    }
}

void WaylandPipeReader::finish(Status status)
{
    m_notifier.setEnabled(false);
    m_timeout.stop();
    if (status != Status::received)
        m_data.clear();
    if (m_done) {
        const Done done = std::move(m_done);
        m_done = nullptr;
        done(status, std::move(m_data));
    }
    deleteLater();
}
