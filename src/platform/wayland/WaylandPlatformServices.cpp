#include "platform/wayland/WaylandPlatformServices.h"

#include "platform/portal/PortalGlobalShortcuts.h"
#include "platform/portal/PortalProbe.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandDesktopWindows.h"
#include "platform/wayland/WaylandScreenCapture.h"
#include "platform/wayland/WaylandSystemClipboard.h"

namespace {

class WaylandPlatformServices : public PlatformServices
{
public:
    WaylandPlatformServices(std::unique_ptr<WaylandConnection> connection,
                            const PortalVersions &portal,
                            std::unique_ptr<PlatformServices> fallback)
        : m_connection(std::move(connection))
        , m_systemClipboard(WaylandSystemClipboard::create(*m_connection))
        , m_screenCapture(*m_connection)
        , m_fallback(std::move(fallback))
    {
        if (portal.globalShortcuts >= 1)
            m_portalShortcuts = std::make_unique<PortalGlobalShortcuts>();
    }

    QString backendName() const override { return QStringLiteral("wayland"); }
    // Wayland keeps other clients' input from us and takes no synthetic keys from us.
    InputAccess &inputAccess() override { return m_fallback->inputAccess(); }
    DesktopWindows &desktopWindows() override { return m_desktopWindows; }
    EventMonitors &eventMonitors() override { return m_fallback->eventMonitors(); }
    FrontApplication &frontApplication() override { return m_fallback->frontApplication(); }
    // Only the desktop binds global shortcuts, where its portal lets programs ask for them.
    HotkeyGrabs &hotkeyGrabs() override
    {
        return m_portalShortcuts ? *m_portalShortcuts : m_fallback->hotkeyGrabs();
    }
    // Without data control (GNOME's compositor) no selection can be read from outside.
    SystemClipboard &systemClipboard() override
    {
        return m_systemClipboard ? *m_systemClipboard : m_fallback->systemClipboard();
    }
    PointerPosition &pointerPosition() override { return m_fallback->pointerPosition(); }
    ScreenCapture &screenCapture() override { return m_screenCapture; }
    SyntheticKeyboard &syntheticKeyboard() override { return m_fallback->syntheticKeyboard(); }
    WindowActivation &windowActivation() override { return m_fallback->windowActivation(); }

private:
    std::unique_ptr<WaylandConnection> m_connection;
    std::unique_ptr<WaylandSystemClipboard> m_systemClipboard;
    WaylandDesktopWindows m_desktopWindows;
    WaylandScreenCapture m_screenCapture;
    std::unique_ptr<PortalGlobalShortcuts> m_portalShortcuts;
    std::unique_ptr<PlatformServices> m_fallback;
};

} // namespace

std::unique_ptr<PlatformServices>
createWaylandPlatformServices(PlatformServicesFactory createFallback)
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::connect();
    if (!connection)
        return nullptr;
    return std::make_unique<WaylandPlatformServices>(std::move(connection), PortalProbe::probe(),
                                                     createFallback());
}
