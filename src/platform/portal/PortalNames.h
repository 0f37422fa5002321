#pragma once

#include <QString>

// Where the session's desktop portal lives on the bus.
namespace PortalNames {
inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString globalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
inline const QString screenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
inline const QString session = QStringLiteral("org.freedesktop.portal.Session");
} // namespace PortalNames
