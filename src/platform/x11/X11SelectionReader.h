#pragma once

#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTimer>

#include <xcb/xcb.h>

#include <deque>
#include <functional>
#include <optional>

// Reads selection targets one after the other through a window of ours, large ones through the
// INCR protocol. Every step waits at most a second for the owner, and a read never grows past its
// byte limit or runs past its deadline: the owner is another program and may send without end.
class X11SelectionReader
{
public:
    using Result = X11Property;

    enum class Status {
        received,
        // No owner, the owner refused the target, or it did not answer at all.
        refused,
        // The data is larger than the read's byte limit.
        tooLarge,
        // The deadline passed, or the owner stopped sending in the middle of the data.
        tooSlow,
    };
    struct Limits
    {
        qsizetype maxBytes;
        QDeadlineTimer deadline;
    };
    // `result` holds the data only with Status::received.
    using Done = std::function<void(Status status, Result result)>;

    explicit X11SelectionReader(X11Connection &connection);
    ~X11SelectionReader();

    void read(xcb_atom_t selection, xcb_atom_t target, Limits limits, Done done);

private:
    struct Request
    {
        xcb_atom_t selection;
        xcb_atom_t target;
        Limits limits;
        Done done;
    };

    void startNext();
    void finish(Status status, Result result = {});
    void onTimeout();
    void restartTimeout();
    bool handleEvent(xcb_generic_event_t *event);
    // At most `maxBytes` of the property (one more unit, so that a larger one shows as such).
    std::optional<Result> takeProperty(qsizetype maxBytes);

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
