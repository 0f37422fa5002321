#pragma once

#include "platform/SystemClipboard.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11SelectionOwner.h"
#include "platform/x11/X11SelectionReader.h"

#include <xcb/xcb.h>

#include <memory>

// CLIPBOARD and PRIMARY over the X selection protocol, every target byte for byte. The change
// counter follows XFixes' reports of every new CLIPBOARD owner; our own writes raise it at once,
// as they complete, since their report comes later and would pass for another program's copy.
//
// Not QClipboard: it sees the clipboard as MIME data, folding targets into MIME types
// (UTF8_STRING, STRING and COMPOUND_TEXT all become text/plain) and offering its own set when
// it writes, so a restore through it would not put every target back byte for byte.
class X11SystemClipboard : public SystemClipboard
{
public:
    explicit X11SystemClipboard(X11Connection &connection);
    ~X11SystemClipboard() override;

    quint64 changeCount() const override { return m_changeCount; }
    void setChangeHandler(std::function<void()> handler) override;
    void readContents(std::function<void(ContentsRead, Contents)> done) override;
    void writeContents(const Contents &contents, std::function<void()> done) override;
    void readText(Selection selection, TextReadDone done) override;
    void setDeliveryHandler(DeliveryHandler handler) override;

    // Targets that describe or act on a selection rather than hold its data.
    static bool isDataTarget(const QByteArray &name);

private:
    using ContentsDone = std::function<void(ContentsRead, Contents)>;
    struct ContentsReading;

    // `targets` is empty when the owner lists none; `status` as the reader reports it.
    void readTargets(
        xcb_atom_t selection, X11SelectionReader::Limits limits,
        std::function<void(X11SelectionReader::Status status, std::vector<xcb_atom_t> targets)>
            done);
    // Reads the next target of `reading`, or completes it.
    void readNextTarget(std::shared_ptr<ContentsReading> reading);
    bool handleEvent(xcb_generic_event_t *event);

    X11Connection &m_connection;
    X11SelectionReader m_reader;
    X11SelectionOwner m_owner;
    xcb_window_t m_window = XCB_NONE;
    quint64 m_changeCount = 0;
    std::function<void()> m_changeHandler;
    X11EventListener m_listener;
};
