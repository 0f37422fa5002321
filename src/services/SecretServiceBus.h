#pragma once

#include <QByteArray>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>

class SecretSessionCipher;

// Calls to the freedesktop Secret Service on the session bus. Each waits a bounded time and
// none starts a service that is not running.
namespace SecretServiceBus {

using Attributes = QMap<QString, QString>;

// How a call waits for its answer: blocking the thread, or running the event loop meanwhile
// (without user input) so that windows go on painting, as the key's reads always have.
enum class Wait { blocking, servingEvents };

// The reply; an invalid message when there is no bus, no answer in time, or an error (whose
// name goes to `errorName`).
QDBusMessage call(QDBusMessage call, std::chrono::milliseconds timeout,
                  QString *errorName = nullptr, Wait wait = Wait::blocking);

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
ItemSearch searchItems(const Attributes &attributes, std::chrono::milliseconds timeout,
                       Wait wait = Wait::blocking);

struct SecretRead
{
    enum class Outcome { read, noAnswer, failed };
    Outcome outcome = Outcome::failed;
    QByteArray secret;
};
// The secret of the unlocked `item`, carried over a session encrypted with `cipher` that is
// opened for this read and closed after it. Its calls together wait until `deadline` at most,
// serving events meanwhile.
SecretRead readSecret(const QDBusObjectPath &item, SecretSessionCipher &cipher,
                      QDeadlineTimer deadline);

} // namespace SecretServiceBus
