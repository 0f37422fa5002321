#include "platform/x11/X11FrontApplication.h"

#include "platform/x11/X11Connection.h"

#include <QByteArray>

X11FrontApplication::X11FrontApplication(X11Connection &connection)
    : m_connection(connection)
{ }

QStringList X11FrontApplication::windowClass() const
{
    const xcb_window_t window = focusedClientWindow();
    return window == XCB_NONE ? QStringList() : windowClassOf(window);
}

bool X11FrontApplication::ownsSelection(Pasteboard::Selection selection) const
{
    xcb_connection_t *connection = m_connection.connection();
    const xcb_atom_t atom = selection == Pasteboard::Selection::primary
        ? xcb_atom_t(XCB_ATOM_PRIMARY)
        : m_connection.atom("CLIPBOARD");
    auto *reply = xcb_get_selection_owner_reply(connection,
                                                xcb_get_selection_owner(connection, atom), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    free(reply);
    if (owner == XCB_NONE)
        return false;
    const xcb_window_t focused = focusedClientWindow();
    // Terminals own selections with a child of their client window.
    return focused != XCB_NONE && clientWindowOf(owner) == focused;
}

xcb_window_t X11FrontApplication::focusedClientWindow() const
{
    xcb_connection_t *connection = m_connection.connection();
    auto *focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    xcb_window_t window = focus ? focus->focus : XCB_NONE;
    free(focus);
    if (window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT
        && window != m_connection.root()) {
        if (const xcb_window_t client = clientWindowOf(window); client != XCB_NONE)
            return client;
    }
    // Some window managers keep the focus on a frame: ask them which client is active.
    auto *active = xcb_get_property_reply(connection,
                                          xcb_get_property(connection, 0, m_connection.root(),
                                                           m_connection.atom("_NET_ACTIVE_WINDOW"),
                                                           XCB_ATOM_WINDOW, 0, 1),
                                          nullptr);
    window = XCB_NONE;
    if (active && active->format == 32 && xcb_get_property_value_length(active) >= 4)
        window = *static_cast<xcb_window_t *>(xcb_get_property_value(active));
    free(active);
    return window == XCB_NONE ? XCB_NONE : clientWindowOf(window);
}

xcb_window_t X11FrontApplication::clientWindowOf(xcb_window_t window) const
{
    xcb_connection_t *connection = m_connection.connection();
    while (window != XCB_NONE && window != m_connection.root()) {
        if (!windowClassOf(window).isEmpty())
            return window;
        auto *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return XCB_NONE;
        window = tree->parent;
        free(tree);
    }
    return XCB_NONE;
}

QStringList X11FrontApplication::windowClassOf(xcb_window_t window) const
{
    xcb_connection_t *connection = m_connection.connection();
    auto *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr);
    QStringList names;
    if (reply && reply->format == 8) {
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        // Instance and class, each ended by a NUL.
        for (const QByteArray &part : value.split('\0')) {
            if (!part.isEmpty())
                names << QString::fromLocal8Bit(part);
        }
    }
    free(reply);
    return names;
}
