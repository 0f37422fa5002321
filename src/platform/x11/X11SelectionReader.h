#pragma once

#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QTimer>

#include <xcb/xcb.h>

#include <deque>
#include <functional>
#include <optional>

// Reads selection targets one after the other through a window of ours, large ones through the
// INCR protocol. Every step waits at most a second for the owner.
class X11SelectionReader
{
public:
    using Result = X11Property;
    using Done = std::function<void(std::optional<Result>)>;

    explicit X11SelectionReader(X11Connection &connection);
    ~X11SelectionReader();

    // `done` gets std::nullopt when the owner refuses the target, there is no owner, or the
    // owner does not answer in time.
    void read(xcb_atom_t selection, xcb_atom_t target, Done done);

private:
    struct Request
    {
        xcb_atom_t selection;
        xcb_atom_t target;
        Done done;
    };

    void startNext();
    void finish(std::optional<Result> result);
    bool handleEvent(xcb_generic_event_t *event);
    std::optional<Result> takeProperty();

    X11Connection &m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_property;
    xcb_atom_t m_incrAtom;
    std::deque<Request> m_queue;
    bool m_isBusy = false;
    bool m_isIncremental = false;
    Result m_incremental;
    QTimer m_timeout;
    X11EventListener m_listener;
};
