#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

#include <array>
#include <bitset>

// Which keycodes act as which modifier (the server's modifier mapping), to derive the modifier
// state from the keys that are down.
class X11ModifierMap
{
public:
    using KeySet = std::bitset<256>;

    void load(xcb_connection_t *connection);
    // The X state bits of the modifiers whose keys are in `keysDown`.
    quint16 stateOf(const KeySet &keysDown) const;
    // The modifier state bit of `keycode`, or 0 for a key that is no modifier.
    quint16 stateBitOf(uint8_t keycode) const { return m_stateBits[keycode]; }

    // The keys that are down right now.
    static KeySet queryKeysDown(xcb_connection_t *connection);

private:
    std::array<quint16, 256> m_stateBits {};
};
