#pragma once

#include "platform/HotkeyGrabs.h"
#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

// Passive key grabs on the root window. The server then sends a grabbed press to this client
// only, as a core KeyPress for the root window, whichever window has the focus.
class X11KeyGrabs : public HotkeyGrabs
{
public:
    explicit X11KeyGrabs(X11Connection &connection);
    ~X11KeyGrabs() override;

    bool isAvailable() const override { return true; }
    QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &grabs) override;
    void setPressHandler(PressHandler handler) override { m_handler = std::move(handler); }
    std::unique_ptr<ScopedGrab> grabWhileHeld(const HotkeyCombo &combo,
                                              PressHandler handler) override;

private:
    // An X keycode and the modifier state bits of the four hotkey modifiers.
    using Grab = std::pair<uint8_t, uint16_t>;
    class HeldGrab;

    bool grab(const Grab &grab);
    void ungrab(const Grab &grab);
    void release(const Grab &grab);
    uint16_t numLockMask();
    bool handleEvent(xcb_generic_event_t *event);

    X11Connection &m_connection;
    PressHandler m_handler;
    std::set<Grab> m_grabs;
    std::map<Grab, PressHandler> m_heldGrabs;
    // Held grabs may outlive this object; they then have nothing to release.
    std::shared_ptr<X11KeyGrabs *> m_self = std::make_shared<X11KeyGrabs *>(this);
    uint16_t m_numLockMask = 0;
    X11EventListener m_listener;
};
