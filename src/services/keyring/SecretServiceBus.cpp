#include "services/keyring/SecretServiceBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QObject>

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

void call(QDBusMessage call, std::chrono::milliseconds timeout, QObject *context, ReplyHandler done)
{
    Q_ASSERT(context);
    const auto failLater = [context, &done](const QString &errorName) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), errorName] { done({}, errorName); },
            Qt::QueuedConnection);
    };
    if (timeout <= std::chrono::milliseconds::zero())
        return failLater(noReplyError);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failLater({});
    call.setAutoStartService(false);
    // The bus ends the call with NoReply once `timeout` has passed: the wait is bounded.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, int(timeout.count())), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *finished) {
                         const QDBusMessage reply = finished->reply();
                         finished->deleteLater();
                         if (reply.type() == QDBusMessage::ReplyMessage)
                             done(reply, {});
                         else
                             done({}, reply.errorName());
                     });
}

void isRunning(std::chrono::milliseconds timeout, QObject *context,
               std::function<void(bool running)> done)
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    request << serviceName;
    call(request, timeout, context,
         [done = std::move(done)](const QDBusMessage &reply, const QString &) {
             done(!reply.arguments().isEmpty() && reply.arguments().front().toBool());
         });
}

void isDefaultCollectionLocked(std::chrono::milliseconds timeout, QObject *context,
                               std::function<void(bool locked)> done)
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        serviceName, QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    request << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    call(request, timeout, context,
         [done = std::move(done)](const QDBusMessage &reply, const QString &) {
             done(!reply.arguments().isEmpty()
                  && reply.arguments().front().value<QDBusVariant>().variant().toBool());
         });
}

void searchItems(const Attributes &attributes, std::chrono::milliseconds timeout, QObject *context,
                 std::function<void(const ItemSearch &)> done)
{
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage request = QDBusMessage::createMethodCall(
        serviceName, servicePath, QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("SearchItems"));
    request << QVariant::fromValue(attributes);
    call(request, timeout, context,
         [done = std::move(done)](const QDBusMessage &reply, const QString &errorName) {
             if (reply.arguments().size() != 2) {
                 done({ isNoAnswer(errorName) ? ItemSearch::Outcome::noAnswer
                                              : ItemSearch::Outcome::failed,
                        {},
                        {} });
                 return;
             }
             done({ ItemSearch::Outcome::answered,
                    qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)),
                    qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)) });
         });
}

} // namespace SecretServiceBus
