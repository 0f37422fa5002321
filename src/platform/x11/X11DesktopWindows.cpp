#include "platform/x11/X11DesktopWindows.h"

#include "platform/x11/X11Connection.h"

#include <QWindow>

#include <cstdlib>
#include <memory>

namespace {
constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t netWmStateAdd = 1;
constexpr uint32_t sourceIsApplication = 1;
} // namespace

X11DesktopWindows::X11DesktopWindows(X11Connection &connection)
    : m_connection(connection)
{ }

bool X11DesktopWindows::isCompositing() const
{
    xcb_connection_t *connection = m_connection.connection();
    // The backend works on the default screen, the one Qt opened.
    const xcb_atom_t selection = m_connection.atom("_NET_WM_CM_S0");
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    return reply && reply->owner != XCB_NONE;
}

void X11DesktopWindows::showOnAllWorkspaces(QWindow &window)
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Read by the window manager when the window is mapped, and asked for again once it is.
    xcb_change_property(m_connection.connection(), XCB_PROP_MODE_REPLACE, id,
                        m_connection.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    sendToWindowManager(id, "_NET_WM_DESKTOP", { allDesktops, sourceIsApplication, 0 });
    sendToWindowManager(id, "_NET_WM_STATE",
                        { netWmStateAdd, m_connection.atom("_NET_WM_STATE_STICKY"), 0 });
    m_connection.flush();
}

void X11DesktopWindows::keepOutOfTaskbar(QWindow &window)
{
    sendToWindowManager(static_cast<xcb_window_t>(window.winId()), "_NET_WM_STATE",
                        { netWmStateAdd, m_connection.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                          m_connection.atom("_NET_WM_STATE_SKIP_PAGER") });
    m_connection.flush();
}

void X11DesktopWindows::sendToWindowManager(unsigned window, const char *messageType,
                                            const unsigned (&data)[3])
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_connection.atom(messageType);
    for (int i = 0; i < 3; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection.connection(), false, m_connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}
