#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

class QDBusMessage;

// One signal of the desktop portal, from the portal only (a bus name that merely claims to be it
// is not heard), handed over as the whole message so that the receiver checks its arguments.
// Qt 6.4 refuses a subscription whose slot (or QDBusAbstractInterface signal, and then without a
// word) has an argument type it does not know by name yet, as QDBusObjectPath early in a fresh
// process: a slot that takes the message needs none, and a refusal is reported.
class PortalSignalSubscription : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QDBusMessage &)>;

    // The handler runs only while this object lives; `parent` owns it.
    PortalSignalSubscription(const QDBusConnection &bus, const QString &path,
                             const QString &interface, const QString &name, Handler handler,
                             QObject *parent);

    // False when the subscription failed (reported as a warning): the signal never arrives.
    bool isSubscribed() const { return m_isSubscribed; }

private Q_SLOTS:
    void deliver(const QDBusMessage &message);

private:
    Handler m_handler;
    bool m_isSubscribed = false;
};
