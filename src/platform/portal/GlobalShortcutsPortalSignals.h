#pragma once

#include "platform/portal/PortalNames.h"

#include <QDBusAbstractInterface>
#include <QDBusObjectPath>
#include <QVariantMap>

// The GlobalShortcuts portal's Activated signal, from the portal only (a bus name that merely
// claims to be it is not heard).
class GlobalShortcutsPortalSignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    explicit GlobalShortcutsPortalSignals(const QDBusConnection &bus, QObject *parent = nullptr)
        : QDBusAbstractInterface(PortalNames::service, PortalNames::path,
                                 "org.freedesktop.portal.GlobalShortcuts", bus, parent)
    { }

Q_SIGNALS:
    void Activated(const QDBusObjectPath &sessionHandle, const QString &shortcutId,
                   qulonglong timestamp, const QVariantMap &options);
};
