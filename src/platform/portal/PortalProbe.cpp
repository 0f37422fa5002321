#include "platform/portal/PortalProbe.h"

#include "platform/portal/PortalNames.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

QDBusPendingCall askVersion(QDBusConnection bus, const QString &interface, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        PortalNames::service, PortalNames::path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    message << interface << QStringLiteral("version");
    return bus.asyncCall(message, timeoutMs);
}

// A version is a D-Bus uint32; anything else is as good as no interface.
uint versionFrom(QDBusPendingCall call)
{
    call.waitForFinished();
    const QDBusPendingReply<QDBusVariant> reply = call;
    if (!reply.isValid())
        return 0;
    const QVariant value = reply.value().variant();
    return value.metaType() == QMetaType::fromType<uint>() ? value.toUInt() : 0;
}

} // namespace

PortalVersions PortalProbe::probe(const QDBusConnection &bus, std::chrono::milliseconds timeout)
{
    if (!bus.isConnected())
        return {};
    const int timeoutMs = int(timeout.count());
    // Sent together, so the two waits overlap and the whole probe stays within one timeout.
    const QDBusPendingCall globalShortcuts =
        askVersion(bus, PortalNames::globalShortcuts, timeoutMs);
    const QDBusPendingCall screenshot = askVersion(bus, PortalNames::screenshot, timeoutMs);
    return { versionFrom(globalShortcuts), versionFrom(screenshot) };
}
