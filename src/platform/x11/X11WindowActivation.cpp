#include "platform/x11/X11WindowActivation.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontApplication.h"

namespace {
// _NET_ACTIVE_WINDOW's source indication of a pager or other tool acting for the user: window
// managers honour it without their focus-stealing prevention.
constexpr uint32_t sourceIsTool = 2;
} // namespace

X11WindowActivation::X11WindowActivation(X11Connection &connection,
                                         const X11FrontApplication &frontApplication)
    : m_connection(connection)
    , m_frontApplication(frontApplication)
{ }

std::optional<WindowActivation::Window> X11WindowActivation::focusedWindow() const
{
    const xcb_window_t window = m_frontApplication.focusedClientWindow();
    if (window == XCB_NONE)
        return std::nullopt;
    // One of ours (the popup, the tray menu) is no window a selection is taken from.
    const xcb_setup_t *setup = xcb_get_setup(m_connection.connection());
    if ((window & ~setup->resource_id_mask) == setup->resource_id_base)
        return std::nullopt;
    return window;
}

bool X11WindowActivation::isOpen(Window window) const
{
    xcb_connection_t *connection = m_connection.connection();
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), nullptr));
    return attributes != nullptr;
}

bool X11WindowActivation::hasFocus(Window window) const
{
    return m_frontApplication.focusedClientWindow() == xcb_window_t(window);
}

void X11WindowActivation::activate(Window window)
{
    xcb_connection_t *connection = m_connection.connection();
    if (!hasWindowManager()) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, xcb_window_t(window), XCB_CONFIG_WINDOW_STACK_MODE,
                             &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window),
                            XCB_CURRENT_TIME);
        m_connection.flush();
        return;
    }
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = m_connection.atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = sourceIsTool;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, false, m_connection.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    m_connection.flush();
}

QStringList X11WindowActivation::windowClass(Window window) const
{
    return m_frontApplication.windowClassOf(xcb_window_t(window));
}

bool X11WindowActivation::isRequestorOf(Window window, quint64 requestor) const
{
    return requestor == 0 || isSameClient(xcb_window_t(window), xcb_window_t(requestor));
}

bool X11WindowActivation::isSameClient(xcb_window_t a, xcb_window_t b) const
{
    // The server gives every client its own range of window ids.
    const uint32_t clientBits = ~xcb_get_setup(m_connection.connection())->resource_id_mask;
    return (a & clientBits) == (b & clientBits);
}

bool X11WindowActivation::hasWindowManager() const
{
    const std::optional<X11Property> check = m_connection.readProperty(
        m_connection.root(), m_connection.atom("_NET_SUPPORTING_WM_CHECK"),
        X11Connection::PropertyRead::keep, XCB_ATOM_WINDOW, 4);
    return check && check->format == 32 && check->data.size() >= 4;
}
