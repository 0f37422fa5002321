#include "platform/portal/PortalRequest.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalSignalSubscription.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// The call itself only registers the request; the answer may wait for the user.
constexpr int callTimeoutMs = 10000;

} // namespace

PortalRequest::PortalRequest(const QDBusConnection &bus, std::chrono::milliseconds responseTimeout,
                             QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(responseTimeout);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(Outcome::timedOut); });
}

PortalRequest::~PortalRequest()
{
    // Nobody waits for the answer any more: let the portal close its dialog.
    if (!m_isFinished && !m_path.isEmpty())
        closeOnPortal();
}

void PortalRequest::closeOnPortal()
{
    m_bus.asyncCall(QDBusMessage::createMethodCall(PortalNames::service, m_path,
                                                   QStringLiteral("org.freedesktop.portal.Request"),
                                                   QStringLiteral("Close")));
}

QString PortalRequest::uniqueToken()
{
    static quint64 counter = 0;
    return QStringLiteral("brimlark%1").arg(++counter);
}

QString PortalRequest::handlePath(const QDBusConnection &bus, const QString &kind,
                                  const QString &token)
{
    // The portal names handles after the caller's unique name, ":1.42" becoming "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/%2/%3/%4").arg(PortalNames::path, kind, sender, token);
}

void PortalRequest::start(const QString &interface, const QString &method,
                          const QVariantList &arguments, QVariantMap options)
{
    const QString token = uniqueToken();
    options.insert(QStringLiteral("handle_token"), token);
    if (!watch(handlePath(m_bus, QStringLiteral("request"), token))) {
        // An answer nobody hears is not worth asking for.
        QMetaObject::invokeMethod(
            this, [this] { finish(Outcome::failed); }, Qt::QueuedConnection);
        return;
    }
    m_timeout.start();

    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalNames::service, PortalNames::path, interface, method);
    message.setArguments(arguments + QVariantList { options });
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PortalRequest::handleCallFinished);
}

bool PortalRequest::watch(const QString &path)
{
    m_path = path;
    delete m_response;
    m_response = new PortalSignalSubscription(
        m_bus, path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
        [this](const QDBusMessage &message) { handleResponse(message); }, this);
    return m_response->isSubscribed();
}

void PortalRequest::handleCallFinished(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (!reply.isValid()) {
        finish(Outcome::failed);
        return;
    }
    // Portals older than handle_token pick a path of their own.
    if (reply.value().path() != m_path && !watch(reply.value().path()))
        finish(Outcome::failed);
}

void PortalRequest::handleResponse(const QDBusMessage &message)
{
    // An answer of another form is no answer we can read.
    if (message.signature() != QLatin1String("ua{sv}")) {
        finish(Outcome::failed);
        return;
    }
    switch (message.arguments().at(0).toUInt()) {
    case 0:
        finish(Outcome::success, qdbus_cast<QVariantMap>(message.arguments().at(1)));
        break;
    case 1:
        finish(Outcome::cancelled);
        break;
    default:
        finish(Outcome::failed);
        break;
    }
}

void PortalRequest::finish(Outcome outcome, const QVariantMap &results)
{
    if (m_isFinished)
        return;
    if (outcome == Outcome::timedOut)
        closeOnPortal();
    m_isFinished = true;
    m_timeout.stop();
    // The answer may be arriving through it right now.
    if (m_response) {
        m_response->deleteLater();
        m_response = nullptr;
    }
    Q_EMIT finished(outcome, results);
}
