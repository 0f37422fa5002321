#pragma once

#include "platform/SystemClipboard.h"
#include "platform/x11/X11Connection.h"

#include <QObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// Holds the CLIPBOARD selection with contents given byte for byte and serves them to other
// clients (TARGETS, TIMESTAMP, MULTIPLE, INCR for large data).
//
// An X selection lives only as long as its owner: when this process exits, what it holds would
// be gone. So after each write the contents are handed to the clipboard manager (the owner of
// CLIPBOARD_MANAGER, e.g. the desktop's clipboard daemon) with SAVE_TARGETS, which takes the
// clipboard over when we exit; at exit we wait briefly for a handoff still under way. Where no
// clipboard manager runs the clipboard is empty after this process has exited, as with every
// other X client that owned it.
class X11SelectionOwner : public QObject
{
public:
    explicit X11SelectionOwner(X11Connection &connection);
    ~X11SelectionOwner() override;

    // Takes the clipboard with `contents`; empty contents leave the clipboard without owner.
    void own(const SystemClipboard::Contents &contents, std::function<void()> done);
    bool isOwner() const { return m_isOwner; }
    // Whether the selection's new `owner`, set at `time`, is one of our writes: ours is the
    // window, or the empty clipboard we set at that time.
    bool isOwnWrite(xcb_window_t owner, xcb_timestamp_t time) const
    {
        return owner == m_window || (owner == XCB_NONE && time == m_ownedSince);
    }
    const SystemClipboard::Contents &contents() const { return m_contents; }
    // Runs once another client has been answered, with its requestor window: handed one data
    // target whole (asked for directly, within MULTIPLE, or at the end of an incremental
    // transfer), or the list of targets or the time of ownership.
    void setDeliveryHandler(SystemClipboard::DeliveryHandler handler)
    {
        m_deliveryHandler = std::move(handler);
    }

private:
    struct Transfer
    {
        xcb_atom_t type;
        uint8_t format;
        QByteArray data;
        qsizetype offset = 0;
    };
    using TransferKey = std::pair<xcb_window_t, xcb_atom_t>;

    void takeOwnership(xcb_timestamp_t time);
    void requestHandoff();
    void waitForHandoff();
    bool handleEvent(xcb_generic_event_t *event);
    void serve(const xcb_selection_request_event_t &request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void sendChunk(const TransferKey &key);
    bool isOurWindow(xcb_window_t window) const;
    void reportDelivery(xcb_window_t requestor, bool isData);

    X11Connection &m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard;
    SystemClipboard::Contents m_contents;
    SystemClipboard::Contents m_pendingContents;
    std::vector<std::function<void()>> m_pendingDone;
    // Data targets with their representations, in the order offered.
    std::vector<std::pair<xcb_atom_t, SystemClipboard::Representation>> m_targets;
    std::vector<xcb_atom_t> m_encodings;
    bool m_isOwner = false;
    bool m_isWaitingForTime = false;
    bool m_isHandoffPending = false;
    xcb_timestamp_t m_ownedSince = XCB_CURRENT_TIME;
    std::map<TransferKey, Transfer> m_transfers;
    QTimer m_transferTimeout;
    SystemClipboard::DeliveryHandler m_deliveryHandler;
    // Requestors handed data during the request being served, told once it is answered.
    std::vector<xcb_window_t> m_deliveredTo;
    X11EventListener m_listener;
};
