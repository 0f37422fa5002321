#pragma once

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>

class QObject;

// Calls to the freedesktop Secret Service on the session bus, all asynchronous: each returns at
// once and hands its answer to its callback later, on the main thread, once, and never inside
// the call. Each waits at most its timeout for the bus, and none starts a service that is not
// running. A callback whose `context` has been destroyed by then is not called.
namespace SecretServiceBus {

using Attributes = QMap<QString, QString>;

// The reply; an invalid message when there is no bus, no answer in time, or an error, whose
// name comes as `errorName` (org.freedesktop.DBus.Error.NoReply for no answer in time).
using ReplyHandler = std::function<void(const QDBusMessage &reply, const QString &errorName)>;
void call(QDBusMessage call, std::chrono::milliseconds timeout, QObject *context,
          ReplyHandler done);

// Whether a Secret Service owns its name on the bus; false when the bus could not tell.
void isRunning(std::chrono::milliseconds timeout, QObject *context,
               std::function<void(bool running)> done);
// Whether the default collection, where QtKeychain keeps its items, is locked; false when the
// service could not tell.
void isDefaultCollectionLocked(std::chrono::milliseconds timeout, QObject *context,
                               std::function<void(bool locked)> done);

struct ItemSearch
{
    enum class Outcome { answered, noAnswer, failed };
    Outcome outcome = Outcome::failed;
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};
// The items that carry all of `attributes`; their secrets are not transferred.
void searchItems(const Attributes &attributes, std::chrono::milliseconds timeout, QObject *context,
                 std::function<void(const ItemSearch &)> done);

} // namespace SecretServiceBus
