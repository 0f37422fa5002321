#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>

// Calls to the freedesktop Secret Service on the session bus. Each waits a bounded time and
// none starts a service that is not running.
namespace SecretServiceBus {

using Attributes = QMap<QString, QString>;

// The reply; an invalid message when there is no bus, no answer in time, or an error (whose
// name goes to `errorName`).
QDBusMessage call(QDBusMessage call, std::chrono::milliseconds timeout,
                  QString *errorName = nullptr);

bool isRunning(std::chrono::milliseconds timeout);
// Whether the default collection, where QtKeychain keeps its items, is locked.
bool isDefaultCollectionLocked(std::chrono::milliseconds timeout);

struct ItemSearch
{
    enum class Outcome { answered, noAnswer, failed };
    Outcome outcome = Outcome::failed;
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};
// The items that carry all of `attributes`; their secrets are not transferred.
ItemSearch searchItems(const Attributes &attributes, std::chrono::milliseconds timeout);

} // namespace SecretServiceBus
