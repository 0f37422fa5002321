#include "app/InstanceConnection.h"

InstanceConnection::InstanceConnection(LocalSocket socket, RequestHandler handler, QObject *parent)
    : QObject(parent)
    , m_socket(std::move(socket))
    , m_handler(std::move(handler))
    , m_readable(m_socket.descriptor(), QSocketNotifier::Read)
    , m_writable(m_socket.descriptor(), QSocketNotifier::Write)
{
    m_writable.setEnabled(false);
    connect(&m_readable, &QSocketNotifier::activated, this, &InstanceConnection::receive);
    connect(&m_writable, &QSocketNotifier::activated, this, &InstanceConnection::send);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &InstanceConnection::finish);
    m_timeout.start(stepTimeout);
}

void InstanceConnection::receive()
{
    switch (m_socket.receiveLine(m_buffer, maximumInstanceLineBytes)) {
    case LocalSocket::Progress::pending:
        return;
    case LocalSocket::Progress::failed:
        // Closed early, sent too much, or broke: it gets no answer.
        finish();
        return;
    case LocalSocket::Progress::finished:
        break;
    }
    m_readable.setEnabled(false);
    m_timeout.stop();
    const std::optional<InstanceRequest> request = InstanceRequest::fromLine(m_buffer.trimmed());
    const InstanceReply reply = request
        ? m_handler(*request)
        : InstanceReply { false, QStringLiteral("The request could not be read.") };
    m_buffer = reply.toLine();
    m_timeout.start(stepTimeout);
    send();
}

void InstanceConnection::send()
{
    if (m_socket.sendPending(m_buffer) == LocalSocket::Progress::pending) {
        m_writable.setEnabled(true);
        return;
    }
    finish();
}

void InstanceConnection::finish()
{
    m_readable.setEnabled(false);
    m_writable.setEnabled(false);
    m_timeout.stop();
    deleteLater();
}
