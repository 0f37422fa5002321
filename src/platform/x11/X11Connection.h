#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// An xcb reply, freed with the reply.
struct XcbFree
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T> using XcbReply = std::unique_ptr<T, XcbFree>;
template<typename T> XcbReply<T> owned(T *reply)
{
    return XcbReply<T>(reply);
}

// A window property as read: its bytes, its type and its unit size in bits.
struct X11Property
{
    QByteArray data;
    xcb_atom_t type = XCB_ATOM_NONE;
    int format = 8;
};

// Qt's own X connection with what the X11 backend shares: atoms, extension codes, helper windows
// and one native event filter that hands each event to the backend's listeners. Main thread.
class X11Connection : public QAbstractNativeEventFilter
{
public:
    // Returns true when the listener has consumed the event (Qt then does not see it).
    using Listener = std::function<bool(xcb_generic_event_t *)>;

    // Qt's connection, or nullptr when Qt does not run on xcb.
    static std::unique_ptr<X11Connection> fromQt();
    ~X11Connection() override;

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name);
    QByteArray atomName(xcb_atom_t atom);

    bool hasXTest() const { return m_hasXTest; }
    bool hasXInput2() const { return m_hasXInput2; }
    bool hasXFixes() const { return m_hasXFixes; }
    uint8_t xinputOpcode() const { return m_xinputOpcode; }
    uint8_t xfixesFirstEvent() const { return m_xfixesFirstEvent; }
    // The largest property chunk a single ChangeProperty request can carry, in bytes.
    quint32 maximumPropertyBytes() const;

    enum class PropertyRead { keep, remove };
    // The value of `property` (of any type unless `type` is given), at most `maxBytes` of it;
    // std::nullopt when the window is gone. `remove` deletes a property read in full, which
    // drives INCR transfers.
    std::optional<X11Property> readProperty(xcb_window_t window, xcb_atom_t property,
                                            PropertyRead mode = PropertyRead::keep,
                                            xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY,
                                            quint32 maxBytes = UINT32_MAX);
    xcb_window_t selectionOwner(xcb_atom_t selection);
    // The first key that types `keysym` on the active layout.
    std::optional<xcb_keycode_t> keycodeOfKeysym(xcb_keysym_t keysym);

    // An unmapped window of ours that receives the events of `eventMask`.
    xcb_window_t createHelperWindow(uint32_t eventMask);
    void flush() { xcb_flush(m_connection); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    friend class X11EventListener;

    X11Connection(xcb_connection_t *connection, xcb_window_t root);
    int addListener(Listener listener);
    void removeListener(int id);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    bool m_hasXTest = false;
    bool m_hasXInput2 = false;
    bool m_hasXFixes = false;
    uint8_t m_xinputOpcode = 0;
    uint8_t m_xfixesFirstEvent = 0;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    std::map<int, Listener> m_listeners;
    int m_nextListenerId = 1;
};

// Hands the connection's events to a listener for as long as it lives. Declare it as the last
// member, so that it goes first and the listener never sees a half-destroyed object.
class X11EventListener
{
public:
    X11EventListener(X11Connection &connection, X11Connection::Listener listener)
        : m_connection(connection)
        , m_id(connection.addListener(std::move(listener)))
    { }
    ~X11EventListener() { m_connection.removeListener(m_id); }
    X11EventListener(const X11EventListener &) = delete;
    X11EventListener &operator=(const X11EventListener &) = delete;

private:
    X11Connection &m_connection;
    int m_id;
};
