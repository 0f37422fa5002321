#include "platform/x11/X11FrontApplication.h"

#include "platform/x11/X11Connection.h"

#include <QByteArray>

X11FrontApplication::X11FrontApplication(X11Connection &connection, Reach reach)
    : m_connection(connection)
    , m_reach(reach)
{ }

QStringList X11FrontApplication::windowClass() const
{
    const xcb_window_t window = focusedClientWindow();
    return window == XCB_NONE ? QStringList() : windowClassOf(window);
}

bool X11FrontApplication::ownsSelection(SystemClipboard::Selection selection) const
{
    const xcb_window_t owner = m_connection.selectionOwner(
        selection == SystemClipboard::Selection::primary ? xcb_atom_t(XCB_ATOM_PRIMARY)
                                                         : m_connection.atom("CLIPBOARD"));
    if (owner == XCB_NONE)
        return false;
    const xcb_window_t focused = focusedClientWindow();
    // The server gives every client its own range of window ids.
    const uint32_t clientBits = ~xcb_get_setup(m_connection.connection())->resource_id_mask;
    return focused != XCB_NONE && (owner & clientBits) == (focused & clientBits);
}

xcb_window_t X11FrontApplication::focusedClientWindow() const
{
    xcb_connection_t *connection = m_connection.connection();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    if (window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT
        && window != m_connection.root()) {
        if (const xcb_window_t client = clientWindowOf(window); client != XCB_NONE)
            return client;
    }
    // Some window managers keep the focus on a frame: ask them which client is active.
    const std::optional<X11Property> active =
        m_connection.readProperty(m_connection.root(), m_connection.atom("_NET_ACTIVE_WINDOW"),
                                  X11Connection::PropertyRead::keep, XCB_ATOM_WINDOW, 4);
    window = XCB_NONE;
    if (active && active->format == 32 && active->data.size() >= 4)
        window = *reinterpret_cast<const xcb_window_t *>(active->data.constData());
    return window == XCB_NONE ? XCB_NONE : clientWindowOf(window);
}

xcb_window_t X11FrontApplication::clientWindowOf(xcb_window_t window) const
{
    xcb_connection_t *connection = m_connection.connection();
    while (window != XCB_NONE && window != m_connection.root()) {
        if (!windowClassOf(window).isEmpty())
            return window;
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return XCB_NONE;
        window = tree->parent;
    }
    return XCB_NONE;
}

QStringList X11FrontApplication::windowClassOf(xcb_window_t window) const
{
    const std::optional<X11Property> value = m_connection.readProperty(
        window, XCB_ATOM_WM_CLASS, X11Connection::PropertyRead::keep, XCB_ATOM_STRING, 1024);
    QStringList names;
    if (value && value->format == 8) {
        // Instance and class, each ended by a NUL.
        for (const QByteArray &part : value->data.split('\0')) {
            if (!part.isEmpty())
                names << QString::fromLocal8Bit(part);
        }
    }
    return names;
}
