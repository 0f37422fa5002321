#pragma once

#include "platform/SyntheticKeyboard.h"

#include <QtGlobal>

#include <memory>

class WaylandConnection;
struct zwp_virtual_keyboard_v1;

// Key events through the compositor's virtual-keyboard protocol (wlroots': sway, Hyprland), as
// if typed on a keyboard of the seat of its own, with a US keymap: the focused client reads
// the character of each key's ANSI position, as on X11.
class WaylandVirtualKeyboard : public SyntheticKeyboard
{
public:
    // Null when the compositor offers no virtual keyboard, or no keymap could be made.
    static std::unique_ptr<WaylandVirtualKeyboard> create(WaylandConnection &connection);
    ~WaylandVirtualKeyboard() override;

    // Wayland keeps other clients' keys from us: no key is known to be held.
    bool isAnyKeyHeld() const override { return false; }
    // Posted at once: whether the user holds a key cannot be told.
    bool pressKeyAlone(quint16 keyCode, quint64 modifierFlags) override;
    void releaseKey(quint16 keyCode, quint64 modifierFlags) override;

    struct Modifiers
    {
        quint32 control = 0;
        quint32 shift = 0;
        quint32 alt = 0;
        quint32 super = 0;
    };

private:
    WaylandVirtualKeyboard(WaylandConnection &connection, zwp_virtual_keyboard_v1 *keyboard,
                           Modifiers masks);
    void sendKey(int evdevCode, bool isPressed);
    quint32 maskOf(quint64 modifierFlags) const;

    WaylandConnection &m_connection;
    zwp_virtual_keyboard_v1 *m_keyboard;
    Modifiers m_masks;
};
