#include "platform/portal/PortalSignalSubscription.h"

#include "platform/portal/PortalNames.h"
#include "utilities/Logging.h"

#include <QDBusError>
#include <QDBusMessage>

PortalSignalSubscription::PortalSignalSubscription(const QDBusConnection &bus, const QString &path,
                                                   const QString &interface, const QString &name,
                                                   Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    // The only subscription call that reports failure; it names its slot as a string. The
    // connection drops the subscription when this object goes.
    QDBusConnection connection = bus;
    m_isSubscribed = connection.connect(PortalNames::service, path, interface, name, this,
                                        SLOT(deliver(QDBusMessage)));
    if (!m_isSubscribed) {
        qCWarning(lcPlatform, "Cannot receive the desktop portal's %s signal (%s): %s",
                  qPrintable(name), qPrintable(path), qPrintable(connection.lastError().message()));
    }
}

void PortalSignalSubscription::deliver(const QDBusMessage &message)
{
    m_handler(message);
}
