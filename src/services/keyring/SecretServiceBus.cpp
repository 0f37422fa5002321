#include "services/keyring/SecretServiceBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace SecretServiceBus {

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
// What the bus answers for a call whose time ran out.
const QString noReplyError = QStringLiteral("org.freedesktop.DBus.Error.NoReply");

bool isNoAnswer(const QString &errorName)
{
    return errorName == noReplyError;
}

} // namespace

QDBusMessage call(QDBusMessage call, std::chrono::milliseconds timeout, QString *errorName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (timeout <= std::chrono::milliseconds::zero()) {
        if (errorName)
            *errorName = noReplyError;
        return {};
    }
    if (!bus.isConnected())
        return {};
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, int(timeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    if (errorName)
        *errorName = reply.errorName();
    return {};
}

bool isRunning(std::chrono::milliseconds timeout)
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    request << serviceName;
    const QDBusMessage reply = call(request, timeout);
    return !reply.arguments().isEmpty() && reply.arguments().front().toBool();
}

bool isDefaultCollectionLocked(std::chrono::milliseconds timeout)
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        serviceName, QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    request << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage reply = call(request, timeout);
    return !reply.arguments().isEmpty()
        && reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

ItemSearch searchItems(const Attributes &attributes, std::chrono::milliseconds timeout)
{
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage request = QDBusMessage::createMethodCall(
        serviceName, servicePath, QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("SearchItems"));
    request << QVariant::fromValue(attributes);
    QString errorName;
    const QDBusMessage reply = call(request, timeout, &errorName);
    if (reply.arguments().size() != 2)
        return { isNoAnswer(errorName) ? ItemSearch::Outcome::noAnswer
                                       : ItemSearch::Outcome::failed,
                 {},
                 {} };
    return { ItemSearch::Outcome::answered,
             qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)),
             qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)) };
}

} // namespace SecretServiceBus
