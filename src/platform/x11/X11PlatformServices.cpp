#include "platform/x11/X11PlatformServices.h"

#include "platform/QtPointerPosition.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DesktopWindows.h"
#include "platform/x11/X11EventMonitors.h"
#include "platform/x11/X11FrontApplication.h"
#include "platform/x11/X11InputAccess.h"
#include "platform/x11/X11KeyGrabs.h"
#include "platform/x11/X11ScreenCapture.h"
#include "platform/x11/X11SyntheticKeyboard.h"
#include "platform/x11/X11SystemClipboard.h"
#include "platform/x11/X11WindowActivation.h"

namespace {

class X11PlatformServices : public PlatformServices
{
public:
    explicit X11PlatformServices(std::unique_ptr<X11Connection> connection)
        : m_connection(std::move(connection))
        , m_trust(m_connection->hasXTest() && m_connection->hasXInput2())
        , m_desktopWindows(*m_connection)
        , m_eventMonitors(*m_connection)
        , m_frontApplication(*m_connection,
                             PlatformServices::isWaylandSession()
                                 ? X11FrontApplication::Reach::x11WindowsOnly
                                 : X11FrontApplication::Reach::everyWindow)
        , m_hotkeyGrabs(*m_connection)
        , m_systemClipboard(*m_connection)
        , m_screenCapture(*m_connection)
        , m_keyboard(*m_connection)
        , m_windowActivation(*m_connection, m_frontApplication)
    { }

    QString backendName() const override { return QStringLiteral("x11"); }
    InputAccess &inputAccess() override { return m_trust; }
    DesktopWindows &desktopWindows() override { return m_desktopWindows; }
    EventMonitors &eventMonitors() override { return m_eventMonitors; }
    FrontApplication &frontApplication() override { return m_frontApplication; }
    HotkeyGrabs &hotkeyGrabs() override { return m_hotkeyGrabs; }
    SystemClipboard &systemClipboard() override { return m_systemClipboard; }
    PointerPosition &pointerPosition() override { return m_pointerPosition; }
    ScreenCapture &screenCapture() override { return m_screenCapture; }
    SyntheticKeyboard &syntheticKeyboard() override { return m_keyboard; }
    WindowActivation &windowActivation() override { return m_windowActivation; }

private:
    std::unique_ptr<X11Connection> m_connection;
    X11InputAccess m_trust;
    X11DesktopWindows m_desktopWindows;
    X11EventMonitors m_eventMonitors;
    X11FrontApplication m_frontApplication;
    X11KeyGrabs m_hotkeyGrabs;
    X11SystemClipboard m_systemClipboard;
    QtPointerPosition m_pointerPosition;
    X11ScreenCapture m_screenCapture;
    X11SyntheticKeyboard m_keyboard;
    X11WindowActivation m_windowActivation;
};

} // namespace

std::unique_ptr<PlatformServices> createX11PlatformServices()
{
    std::unique_ptr<X11Connection> connection = X11Connection::fromQt();
    if (!connection)
        return nullptr;
    return std::make_unique<X11PlatformServices>(std::move(connection));
}
