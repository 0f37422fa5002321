#pragma once

#include <QDBusConnection>
#include <QtGlobal>

#include <chrono>

// The versions of the desktop portal's interfaces that the platform layer uses; 0 where the
// session has no portal, the portal lacks the interface, or it did not answer in time.
struct PortalVersions
{
    uint globalShortcuts = 0;
    uint screenshot = 0;

    friend bool operator==(const PortalVersions &, const PortalVersions &) = default;
};

// Asks the session's org.freedesktop.portal.Desktop which interfaces it offers, instead of
// guessing them from the desktop's name.
class PortalProbe
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 2500 };

    // Both questions are asked at once and the answer waits for at most `timeout` in all, so a
    // portal that hangs delays the start by no more than that. The bus starts the portal on
    // demand where it is installed but not yet running.
    static PortalVersions probe(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = defaultTimeout);
};
