#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <vector>

std::unique_ptr<X11Connection> X11Connection::fromQt()
{
    auto *application =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!application || !application->connection())
        return nullptr;
    xcb_connection_t *connection = application->connection();
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return nullptr;
    std::unique_ptr<X11Connection> result(new X11Connection(connection, screen->root));
    QCoreApplication::instance()->installNativeEventFilter(result.get());
    return result;
}

X11Connection::X11Connection(xcb_connection_t *connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
    // Qt has queried these extensions on its connection already; the data is cached.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    m_hasXTest = xtest && xtest->present;
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (xinput && xinput->present) {
        m_xinputOpcode = xinput->major_opcode;
        // Qt has announced its XInput2 version on this connection already, and a server may
        // refuse a second announcement that differs from it: try the versions Qt asks for.
        for (const uint16_t minor : { 2, 4, 0 }) {
            const XcbReply<xcb_input_xi_query_version_reply_t> reply(
                xcb_input_xi_query_version_reply(
                    connection, xcb_input_xi_query_version(connection, 2, minor), nullptr));
            m_hasXInput2 = reply && reply->major_version >= 2;
            if (m_hasXInput2)
                break;
        }
    }
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        m_hasXFixes = true;
        m_xfixesFirstEvent = xfixes->first_event;
    }
}

X11Connection::~X11Connection()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

xcb_atom_t X11Connection::atom(const char *name)
{
    const QByteArray key(name);
    const auto found = m_atoms.constFind(key);
    if (found != m_atoms.constEnd())
        return *found;
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), key.constData()),
        nullptr));
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (result != XCB_ATOM_NONE)
        m_atoms.insert(key, result);
    return result;
}

QByteArray X11Connection::atomName(xcb_atom_t atom)
{
    const XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    if (!reply)
        return {};
    QByteArray name(xcb_get_atom_name_name(reply.get()),
                    xcb_get_atom_name_name_length(reply.get()));
    m_atoms.insert(name, atom);
    return name;
}

quint32 X11Connection::maximumPropertyBytes() const
{
    // In 4-byte units, BIG-REQUESTS included; less the ChangeProperty header.
    return xcb_get_maximum_request_length(m_connection) * 4 - 64;
}

std::optional<X11Property> X11Connection::readProperty(xcb_window_t window, xcb_atom_t property,
                                                       PropertyRead mode, xcb_atom_t type,
                                                       quint32 maxBytes)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, mode == PropertyRead::remove, window,
                                                property, type, 0, maxBytes / 4),
                               nullptr));
    if (!reply)
        return std::nullopt;
    return X11Property { QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                    xcb_get_property_value_length(reply.get())),
                         reply->type, reply->format == 0 ? 8 : reply->format };
}

xcb_window_t X11Connection::selectionOwner(xcb_atom_t selection)
{
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

std::optional<xcb_keycode_t> X11Connection::keycodeOfKeysym(xcb_keysym_t keysym)
{
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(m_connection), &xcb_key_symbols_free);
    if (!symbols)
        return std::nullopt;
    const XcbReply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(symbols.get(), keysym));
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL)
        return std::nullopt;
    return keycodes.get()[0];
}

xcb_window_t X11Connection::createHelperWindow(uint32_t eventMask)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t values[] = { 1, eventMask };
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    return window;
}

int X11Connection::addListener(Listener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void X11Connection::removeListener(int id)
{
    m_listeners.erase(id);
}

bool X11Connection::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // A listener may remove listeners while it runs.
    std::vector<int> ids;
    ids.reserve(m_listeners.size());
    for (const auto &entry : m_listeners)
        ids.push_back(entry.first);
    for (int id : ids) {
        const auto found = m_listeners.find(id);
        if (found == m_listeners.end())
            continue;
        const Listener listener = found->second;
        if (listener(event))
            return true;
    }
    return false;
}
