#include "app/LocalSocket.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

bool fillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    // The kernel wants room for the terminating zero.
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    return true;
}

const sockaddr *asGeneric(const sockaddr_un &address)
{
    return reinterpret_cast<const sockaddr *>(&address);
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

LocalSocket::LocalSocket(LocalSocket &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{ }

LocalSocket &LocalSocket::operator=(LocalSocket &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

LocalSocket::~LocalSocket()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString LocalSocket::addressProblem(const QString &path)
{
    sockaddr_un address;
    if (fillAddress(path, address))
        return {};
    return QStringLiteral("the socket path %1 is longer than the %2 bytes a local socket allows")
        .arg(path)
        .arg(sizeof address.sun_path - 1);
}

LocalSocket LocalSocket::connectTo(const QString &path, QDeadlineTimer deadline)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return {};
    LocalSocket socket(newSocket());
    if (!socket.isValid())
        return {};
    while (::connect(socket.m_descriptor, asGeneric(address), sizeof address) != 0) {
        if (errno == EINTR)
            continue;
        // A full backlog: the listener is busy, not gone.
        if (!wouldBlock(errno) || deadline.hasExpired())
            return {};
        ::poll(nullptr, 0, int(std::clamp<qint64>(deadline.remainingTime(), 0, 10)));
    }
    return socket;
}

LocalSocket LocalSocket::listenAt(const QString &path, QString &error)
{
    sockaddr_un address;
    if (!fillAddress(path, address)) {
        error = addressProblem(path);
        return {};
    }
    const auto failure = [&path](int code) {
        return QStringLiteral("cannot listen on %1: %2").arg(path, qt_error_string(code));
    };
    LocalSocket socket(newSocket());
    if (!socket.isValid() || ::bind(socket.m_descriptor, asGeneric(address), sizeof address) != 0) {
        error = failure(errno);
        return {};
    }
    // Nobody can connect before listen(), so the mode is right before the first peer comes.
    if (::chmod(address.sun_path, 0600) != 0 || ::listen(socket.m_descriptor, SOMAXCONN) != 0) {
        error = failure(errno);
        ::unlink(address.sun_path);
        return {};
    }
    return socket;
}

bool LocalSocket::isPeerSameUser() const
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

LocalSocket LocalSocket::accept(int &error) const
{
    while (true) {
        const int descriptor =
            ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        error = 0;
        if (descriptor >= 0)
            return LocalSocket(descriptor);
        // A peer that gave up while queued.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (!wouldBlock(errno))
            error = errno;
        return {};
    }
}

LocalSocket::Progress LocalSocket::receiveLine(QByteArray &buffer, qsizetype maximumBytes) const
{
    while (true) {
        if (const qsizetype end = buffer.indexOf('\n'); end >= 0) {
            buffer.truncate(end);
            return Progress::finished;
        }
        if (buffer.size() > maximumBytes)
            return Progress::failed;
        // Never past a line of the longest kind and its newline.
        const qsizetype start = buffer.size();
        const qsizetype room = maximumBytes + 1 - start;
        buffer.resize(start + room);
        const ssize_t received = ::recv(m_descriptor, buffer.data() + start, size_t(room), 0);
        const int code = errno;
        buffer.truncate(start + std::max<qsizetype>(received, 0));
        if (received > 0 || (received < 0 && code == EINTR))
            continue;
        return received < 0 && wouldBlock(code) ? Progress::pending : Progress::failed;
    }
}

LocalSocket::Progress LocalSocket::sendPending(QByteArray &pending) const
{
    while (!pending.isEmpty()) {
        // A peer gone before its answer is a failed step, not a SIGPIPE.
        const ssize_t sent =
            ::send(m_descriptor, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            pending.remove(0, sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        return sent < 0 && wouldBlock(errno) ? Progress::pending : Progress::failed;
    }
    return Progress::finished;
}

bool LocalSocket::waitFor(short events, QDeadlineTimer deadline) const
{
    pollfd entry { m_descriptor, events, 0 };
    while (!deadline.hasExpired()) {
        const qint64 left = deadline.remainingTime();
        const int ready = ::poll(&entry, 1, left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX)));
        // Readiness includes an error or a hang-up: the next step tells which.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool LocalSocket::sendWithin(QByteArray data, QDeadlineTimer deadline) const
{
    while (true) {
        switch (sendPending(data)) {
        case Progress::finished:
            return true;
        case Progress::failed:
            return false;
        case Progress::pending:
            if (!waitFor(POLLOUT, deadline))
                return false;
        }
    }
}

bool LocalSocket::receiveLineWithin(QByteArray &line, qsizetype maximumBytes,
                                    QDeadlineTimer deadline) const
{
    line.clear();
    while (true) {
        switch (receiveLine(line, maximumBytes)) {
        case Progress::finished:
            return true;
        case Progress::failed:
            return false;
        case Progress::pending:
            if (!waitFor(POLLIN, deadline))
                return false;
        }
    }
}
