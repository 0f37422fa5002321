#include "platform/wayland/WaylandPipeWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void WaylandPipeWriter::write(int fd, QByteArray data)
{
    new WaylandPipeWriter(fd, std::move(data));
}

WaylandPipeWriter::WaylandPipeWriter(int fd, QByteArray data)
    : m_fd(fd)
    , m_data(std::move(data))
    , m_notifier(fd, QSocketNotifier::Write)
{
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    connect(&m_notifier, &QSocketNotifier::activated, this, &WaylandPipeWriter::writeSome);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &QObject::deleteLater);
    m_timeout.start(timeoutMilliseconds);
}

WaylandPipeWriter::~WaylandPipeWriter()
{
    ::close(m_fd);
}

void WaylandPipeWriter::writeSome()
{
    while (m_written < m_data.size()) {
        const ssize_t count =
            ::write(m_fd, m_data.constData() + m_written, size_t(m_data.size() - m_written));
        if (count > 0) {
            m_written += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        break; // the reader has gone
    }
    m_notifier.setEnabled(false);
    deleteLater();
}
