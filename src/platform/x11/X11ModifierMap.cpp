#include "platform/x11/X11ModifierMap.h"

#include "platform/x11/X11Connection.h"

#include <QtGlobal>

void X11ModifierMap::load(xcb_connection_t *connection)
{
    m_stateBits.fill(0);
    const XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply)
        return;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int index = 0; index < perModifier; ++index) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + index];
            if (keycode != 0)
                m_stateBits[keycode] |= quint16(1u << modifier);
        }
    }
}

quint16 X11ModifierMap::stateOf(const KeySet &keysDown) const
{
    quint16 state = 0;
    for (std::size_t keycode = 8; keycode < keysDown.size(); ++keycode) {
        if (keysDown.test(keycode))
            state |= m_stateBits[keycode];
    }
    return state;
}

X11ModifierMap::KeySet X11ModifierMap::queryKeysDown(xcb_connection_t *connection)
{
    KeySet keys;
    const XcbReply<xcb_query_keymap_reply_t> reply(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!reply)
        return keys;
    for (std::size_t keycode = 8; keycode < keys.size(); ++keycode) {
        if (reply->keys[keycode / 8] & (1u << (keycode % 8)))
            keys.set(keycode);
    }
    return keys;
}
