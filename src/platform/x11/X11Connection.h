#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

// An xcb reply, freed with the reply.
struct XcbFree
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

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

    // An unmapped window of ours that receives the events of `eventMask`.
    xcb_window_t createHelperWindow(uint32_t eventMask);
    void flush() { xcb_flush(m_connection); }

    int addListener(Listener listener);
    void removeListener(int id);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11Connection(xcb_connection_t *connection, xcb_window_t root);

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
