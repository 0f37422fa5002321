#include "services/SecretServiceBus.h"

#include "services/SecretSessionCipher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QScopeGuard>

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

std::chrono::milliseconds remainingTime(const QDeadlineTimer &deadline)
{
    return std::chrono::milliseconds(deadline.remainingTime());
}

} // namespace

QDBusMessage call(QDBusMessage call, std::chrono::milliseconds timeout, QString *errorName,
                  Wait wait)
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
    QDBusMessage reply;
    if (wait == Wait::blocking) {
        reply = bus.call(call, QDBus::Block, int(timeout.count()));
    } else {
        // The bus ends the call with a NoReply error once `timeout` has passed.
        QDBusPendingCall pending = bus.asyncCall(call, int(timeout.count()));
        if (!pending.isFinished()) {
            QDBusPendingCallWatcher watcher(pending);
            QEventLoop loop;
            QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop,
                             &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        reply = pending.reply();
    }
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

ItemSearch searchItems(const Attributes &attributes, std::chrono::milliseconds timeout, Wait wait)
{
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage request = QDBusMessage::createMethodCall(
        serviceName, servicePath, QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("SearchItems"));
    request << QVariant::fromValue(attributes);
    QString errorName;
    const QDBusMessage reply = call(request, timeout, &errorName, wait);
    if (reply.arguments().size() != 2)
        return { isNoAnswer(errorName) ? ItemSearch::Outcome::noAnswer
                                       : ItemSearch::Outcome::failed,
                 {},
                 {} };
    return { ItemSearch::Outcome::answered,
             qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)),
             qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)) };
}

SecretRead readSecret(const QDBusObjectPath &item, SecretSessionCipher &cipher,
                      QDeadlineTimer deadline)
{
    const auto failure = [](const QString &errorName) {
        return SecretRead { isNoAnswer(errorName) ? SecretRead::Outcome::noAnswer
                                                  : SecretRead::Outcome::failed,
                            {} };
    };
    QDBusMessage open = QDBusMessage::createMethodCall(
        serviceName, servicePath, QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("OpenSession"));
    open << QString::fromLatin1(SecretSessionCipher::algorithm)
         << QVariant::fromValue(QDBusVariant(cipher.publicKey()));
    QString errorName;
    const QDBusMessage opened =
        call(open, remainingTime(deadline), &errorName, Wait::servingEvents);
    if (opened.arguments().size() != 2)
        return failure(errorName);
    const QDBusObjectPath session = qdbus_cast<QDBusObjectPath>(opened.arguments().at(1));
    const auto closeSession = qScopeGuard([&session] {
        if (session.path().isEmpty())
            return;
        // Nothing waits for this answer: a session left open ends with our connection anyway.
        QDBusMessage close = QDBusMessage::createMethodCall(
            serviceName, session.path(), QStringLiteral("org.freedesktop.Secret.Session"),
            QStringLiteral("Close"));
        close.setAutoStartService(false);
        QDBusConnection::sessionBus().send(close);
    });
    const QVariant output = qdbus_cast<QDBusVariant>(opened.arguments().at(0)).variant();
    if (output.metaType() != QMetaType::fromType<QByteArray>()
        || !cipher.agree(output.toByteArray()))
        return {};

    QDBusMessage get = QDBusMessage::createMethodCall(serviceName, item.path(),
                                                      QStringLiteral("org.freedesktop.Secret.Item"),
                                                      QStringLiteral("GetSecret"));
    get << QVariant::fromValue(session);
    const QDBusMessage got = call(get, remainingTime(deadline), &errorName, Wait::servingEvents);
    if (got.arguments().size() != 1)
        return failure(errorName);
    const QDBusArgument secret = got.arguments().at(0).value<QDBusArgument>();
    if (secret.currentSignature() != QLatin1String("(oayays)"))
        return {};
    QDBusObjectPath secretSession;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
    secret.beginStructure();
    secret >> secretSession >> parameters >> value >> contentType;
    secret.endStructure();
    if (secretSession != session)
        return {};
    std::optional<QByteArray> plain = cipher.decrypt(parameters, value);
    if (!plain)
        return {};
    return { SecretRead::Outcome::read, std::move(*plain) };
}

} // namespace SecretServiceBus
