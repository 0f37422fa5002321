#include "platform/wayland/WaylandPlatformServices.h"

#include "platform/portal/PortalGlobalShortcuts.h"
#include "platform/portal/PortalProbe.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandDesktopWindows.h"
#include "platform/wayland/WaylandScreenCapture.h"
#include "platform/wayland/WaylandSystemClipboard.h"
#include "platform/wayland/WaylandVirtualKeyboard.h"
#include "platform/wayland/WaylandWindowActivation.h"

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
        , m_windowActivation(WaylandWindowActivation::create(*m_connection))
        , m_fallback(std::move(fallback))
    {
        // Asked for only where the compositor is a wlroots one (it lists its windows to us):
        // one that restricts its virtual keyboard would end our whole connection on the request.
        if (m_windowActivation)
            m_keyboard = WaylandVirtualKeyboard::create(*m_connection);
        // Windows that can be focused but not typed into are out of reach all the same.
        if (!m_keyboard)
            m_windowActivation.reset();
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
    // The virtual keyboard where the compositor offers one (wlroots'); it only pastes answers:
    // the selection is read from PRIMARY, without a copy shortcut.
    SyntheticKeyboard &syntheticKeyboard() override
    {
        return m_keyboard ? *m_keyboard : m_fallback->syntheticKeyboard();
    }
    WindowActivation &windowActivation() override
    {
        return m_windowActivation ? *m_windowActivation : m_fallback->windowActivation();
    }

private:
    std::unique_ptr<WaylandConnection> m_connection;
    std::unique_ptr<WaylandSystemClipboard> m_systemClipboard;
    WaylandDesktopWindows m_desktopWindows;
    WaylandScreenCapture m_screenCapture;
    std::unique_ptr<WaylandWindowActivation> m_windowActivation;
    std::unique_ptr<WaylandVirtualKeyboard> m_keyboard;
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
