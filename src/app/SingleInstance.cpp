#include "app/SingleInstance.h"

#include "utilities/Logging.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto startupWait = 5s; // another first start that has the lock but is not listening yet

// Per wake-up, so that a flood of connections cannot hold up the event loop.
constexpr int acceptsPerWakeUp = 16;

// A later start beyond the ones being served hears why at once, rather than waiting up to the
// others' time bounds for a turn.
void refuseAsBusy(const LocalSocket &socket)
{
    QByteArray reply = InstanceReply { false,
                                       QStringLiteral("The running Brimlark is busy with other "
                                                      "requests; try again in a moment.") }
                           .toLine();
    // A new connection's empty buffer takes the short line whole.
    socket.sendPending(reply);
}

} // namespace

SingleInstance::SingleInstance(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory.isEmpty() ? defaultDirectory() : directory)
    , m_lock(m_directory + QStringLiteral("/instance.lock"))
{
    // A lock is stale only when its process is gone, never because it is old.
    m_lock.setStaleLockTime(0);
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(acceptRetryInterval);
    connect(&m_acceptRetry, &QTimer::timeout, this, &SingleInstance::resumeAccepting);
}

SingleInstance::~SingleInstance()
{
    if (m_listener.isValid())
        ::unlink(QFile::encodeName(socketPath()).constData());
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
        const Exchange exchange = sendRequest(request, claim.reply, claim.error);
        if (exchange == Exchange::answered) {
            claim.outcome = Claim::Outcome::handedOver;
            return claim;
        }
        if (exchange == Exchange::failed)
            return claim;
        if (m_lock.tryLock(0)) {
            claim.outcome = Claim::Outcome::primary;
            claim.error.clear(); // an unreachable path is for listen() to report
            return claim;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            claim.error = QStringLiteral("cannot create the lock file in %1").arg(m_directory);
            return claim;
        }
        // The error says why: waiting cannot make the running one reachable.
        if (exchange == Exchange::unreachable)
            return claim;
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
    if (QString problem = LocalSocket::addressProblem(socketPath()); !problem.isEmpty()) {
        error = std::move(problem);
        return Exchange::unreachable;
    }
    const QDeadlineTimer deadline(exchangeTimeout);
    const LocalSocket socket = LocalSocket::connectTo(socketPath(), deadline);
    if (!socket.isValid())
        return Exchange::noInstance; // no socket file, or nobody listening on it
    if (!socket.isPeerSameUser()) {
        error =
            QStringLiteral("the program listening on %1 runs as another user").arg(socketPath());
        return Exchange::failed;
    }
    // A busy instance answers and closes without reading the request, so the sending can fail
    // with that answer waiting to be read: the answer decides.
    socket.sendWithin(request.toLine(), deadline);
    QByteArray line;
    if (!socket.receiveLineWithin(line, maximumInstanceLineBytes, deadline)) {
        error = QStringLiteral("the running Brimlark did not answer");
        return Exchange::failed;
    }
    const std::optional<InstanceReply> answer = InstanceReply::fromLine(line.trimmed());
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
    // Holding the lock, any socket file left here is from an instance that died.
    const QString path = socketPath();
    ::unlink(QFile::encodeName(path).constData());
    QString problem;
    m_listener = LocalSocket::listenAt(path, problem);
    if (!m_listener.isValid()) {
        if (error)
            *error = problem;
        return false;
    }
    m_listenerNotifier =
        std::make_unique<QSocketNotifier>(m_listener.descriptor(), QSocketNotifier::Read);
    connect(m_listenerNotifier.get(), &QSocketNotifier::activated, this,
            &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    for (int accepted = 0; accepted < acceptsPerWakeUp; ++accepted) {
        int error = 0;
        LocalSocket socket = m_listener.accept(error);
        if (!socket.isValid()) {
            if (error != 0)
                pauseAccepting(error);
            return;
        }
        m_acceptError = 0;
        // Another user's is closed unanswered.
        if (!socket.isPeerSameUser())
            continue;
        if (m_connectionCount >= maximumConnections) {
            refuseAsBusy(socket);
            continue;
        }
        ++m_connectionCount;
        const auto *connection = new InstanceConnection(std::move(socket), m_handler, this);
        // Its descriptor is closed by then.
        connect(connection, &QObject::destroyed, this, &SingleInstance::connectionClosed);
    }
}

void SingleInstance::pauseAccepting(int error)
{
    // The connection stays queued and the socket readable: watching it now would only spin.
    m_listenerNotifier->setEnabled(false);
    m_acceptRetry.start();
    if (error == m_acceptError)
        return;
    m_acceptError = error;
    qCWarning(lcApp).noquote() << QStringLiteral("Cannot take a connection on %1: %2. Trying "
                                                 "again when a connection closes, or in %3 ms.")
                                      .arg(socketPath(), qt_error_string(error))
                                      .arg(acceptRetryInterval.count());
}

void SingleInstance::resumeAccepting()
{
    m_acceptRetry.stop();
    m_listenerNotifier->setEnabled(true);
}

void SingleInstance::connectionClosed()
{
    --m_connectionCount;
    if (m_acceptRetry.isActive())
        resumeAccepting();
}
