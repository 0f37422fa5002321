#pragma once

#include "platform/portal/PortalNames.h"

#include <QDBusAbstractInterface>
#include <QVariantMap>

// The Response signal of one of the portal's Request objects, from the portal only.
class PortalRequestSignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    PortalRequestSignals(const QString &path, const QDBusConnection &bus, QObject *parent = nullptr)
        : QDBusAbstractInterface(PortalNames::service, path, "org.freedesktop.portal.Request", bus,
                                 parent)
    { }

Q_SIGNALS:
    void Response(uint response, const QVariantMap &results);
};
