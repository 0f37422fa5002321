#pragma once

#include "platform/SyntheticKeyboard.h"

#include <xcb/xcb.h>

#include <optional>

class X11Connection;

// Key events through XTest, as if typed on a keyboard of the display.
class X11SyntheticKeyboard : public SyntheticKeyboard
{
public:
    explicit X11SyntheticKeyboard(X11Connection &connection);

    bool isAnyKeyHeld() const override;
    bool pressKeyAlone(quint16 keyCode, quint64 modifierFlags) override;
    void releaseKey(quint16 keyCode, quint64 modifierFlags) override;

private:
    std::optional<xcb_keycode_t> keycodeFor(quint16 keyCode) const;
    xcb_keycode_t modifierKeycode(xcb_keysym_t keysym, xcb_keycode_t fallback) const;
    void post(uint8_t type, xcb_keycode_t keycode);
    void guardFocusedWindow();

    X11Connection &m_connection;
    xcb_window_t m_guardedWindow = XCB_NONE;
};
