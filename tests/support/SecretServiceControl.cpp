#include "support/SecretServiceControl.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace SecretServiceControl {

namespace {

// KEYRING_PASSWORD in testenv.py.
const QByteArray keyringPassword = "test-only-keyring-password";
const QString serviceName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");

QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(serviceName, servicePath, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

QDBusObjectPath defaultCollection()
{
    const QDBusMessage reply =
        call(serviceInterface, QStringLiteral("ReadAlias"), { QStringLiteral("default") });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().front().value<QDBusObjectPath>();
}

} // namespace

bool lockDefaultCollection()
{
    const QDBusObjectPath collection = defaultCollection();
    const QDBusMessage reply = call(serviceInterface, QStringLiteral("Lock"),
                                    { QVariant::fromValue(QList<QDBusObjectPath> { collection }) });
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool unlockDefaultCollection()
{
    const QDBusObjectPath collection = defaultCollection();
    // The password travels as a Secret of a "plain" session opened on this connection.
    const QDBusMessage session =
        call(serviceInterface, QStringLiteral("OpenSession"),
             { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() < 2)
        return false;
    QDBusArgument secret;
    secret.beginStructure();
    secret << session.arguments().at(1).value<QDBusObjectPath>() << QByteArray() << keyringPassword
           << QStringLiteral("text/plain");
    secret.endStructure();
    const QDBusMessage reply =
        call(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
             QStringLiteral("UnlockWithMasterPassword"),
             { QVariant::fromValue(collection), QVariant::fromValue(secret) });
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace SecretServiceControl
