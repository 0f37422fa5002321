#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto startupWait = 5s; // another first start that has the lock but is not listening yet
constexpr auto requestReadTimeout = 5s;

bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory.isEmpty() ? defaultDirectory() : directory)
    , m_lock(m_directory + QStringLiteral("/instance.lock"))
{
    // A lock is stale only when its process is gone, never because it is old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::defaultDirectory()
{
    // Qt checks that the runtime directory belongs to the user with mode 0700, and makes a
    // private one when XDG_RUNTIME_DIR is unset.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/brimlark");
}

QString SingleInstance::socketPath() const
{
    return m_directory + QStringLiteral("/instance.socket");
}

bool SingleInstance::prepareDirectory(QString &error) const
{
    const QByteArray path = QFile::encodeName(m_directory);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("cannot create %1: %2").arg(m_directory, qt_error_string(errno));
        return false;
    }
    struct stat status
    {
    };
    if (lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != geteuid()) {
        error = QStringLiteral("%1 is not a directory of this user").arg(m_directory);
        return false;
    }
    if ((status.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) {
        error =
            QStringLiteral("cannot make %1 private: %2").arg(m_directory, qt_error_string(errno));
        return false;
    }
    return true;
}

SingleInstance::Claim SingleInstance::claim(const InstanceRequest &request)
{
    Claim claim;
    if (!prepareDirectory(claim.error))
        return claim;
    QElapsedTimer waited;
    waited.start();
    while (true) {
        switch (sendRequest(request, claim.reply, claim.error)) {
        case Exchange::answered:
            claim.outcome = Claim::Outcome::handedOver;
            return claim;
        case Exchange::failed:
            return claim;
        case Exchange::noInstance:
            break;
        }
        if (m_lock.tryLock(0)) {
            claim.outcome = Claim::Outcome::primary;
            return claim;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            claim.error = QStringLiteral("cannot create the lock file in %1").arg(m_directory);
            return claim;
        }
        if (std::chrono::milliseconds(waited.elapsed()) > startupWait) {
            claim.error = QStringLiteral("another Brimlark is starting but does not answer");
            return claim;
        }
        QThread::msleep(100);
    }
}

SingleInstance::Exchange SingleInstance::sendRequest(const InstanceRequest &request,
                                                     InstanceReply &reply, QString &error)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(std::chrono::milliseconds(exchangeTimeout).count())))
        return Exchange::noInstance; // no socket file, or nobody listening on it
    if (!peerIsSameUser(socket.socketDescriptor())) {
        error =
            QStringLiteral("the program listening on %1 runs as another user").arg(socketPath());
        return Exchange::failed;
    }
    socket.write(request.toLine());
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray line;
    while (!socket.canReadLine()) {
        const auto left = exchangeTimeout - std::chrono::milliseconds(elapsed.elapsed());
        if (left <= 0ms || socket.bytesAvailable() > maximumInstanceLineBytes
            || (!socket.waitForReadyRead(
                    int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()))
                && !socket.canReadLine())) {
            error = QStringLiteral("the running Brimlark did not answer");
            return Exchange::failed;
        }
    }
    line = socket.readLine(maximumInstanceLineBytes + 1).trimmed();
    const std::optional<InstanceReply> answer = InstanceReply::fromLine(line);
    if (!answer) {
        error = QStringLiteral("the running Brimlark gave an answer that cannot be read");
        return Exchange::failed;
    }
    reply = *answer;
    return Exchange::answered;
}

bool SingleInstance::listen(RequestHandler handler, QString *error)
{
    Q_ASSERT(m_lock.isLocked());
    m_handler = std::move(handler);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket file left here is from an instance that died.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    chmod(QFile::encodeName(socketPath()).constData(), 0600);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return true;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
    timeout->start(requestReadTimeout);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, timeout] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maximumInstanceLineBytes)
                socket->abort();
            return;
        }
        timeout->stop();
        const QByteArray line = socket->readLine(maximumInstanceLineBytes + 1).trimmed();
        const std::optional<InstanceRequest> request = InstanceRequest::fromLine(line);
        const InstanceReply reply = request
            ? m_handler(*request)
            : InstanceReply { false, QStringLiteral("The request could not be read.") };
        socket->write(reply.toLine());
        socket->flush();
        socket->disconnectFromServer();
    });
}
