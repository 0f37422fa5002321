#include "platform/portal/PortalRequest.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalRequestSignals.h"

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
    watch(handlePath(m_bus, QStringLiteral("request"), token));
    m_timeout.start();

    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalNames::service, PortalNames::path, interface, method);
    message.setArguments(arguments + QVariantList { options });
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PortalRequest::handleCallFinished);
}

void PortalRequest::watch(const QString &path)
{
    m_path = path;
    m_signals = std::make_unique<PortalRequestSignals>(path, m_bus);
    connect(m_signals.get(), &PortalRequestSignals::Response, this, &PortalRequest::handleResponse);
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
    if (reply.value().path() != m_path)
        watch(reply.value().path());
}

void PortalRequest::handleResponse(uint response, const QVariantMap &results)
{
    switch (response) {
    case 0:
        finish(Outcome::success, results);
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
    m_signals.reset();
    Q_EMIT finished(outcome, results);
}
