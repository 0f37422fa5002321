#include "platform/x11/X11SyntheticKeyboard.h"

#include "models/HotkeyCombo.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyMapping.h"
#include "platform/x11/X11ModifierMap.h"

#include <xcb/xtest.h>

#include <array>
#include <vector>

namespace {

struct ModifierKey
{
    quint64 flag;
    xcb_keysym_t keysym;
    xcb_keycode_t fallback; // the key's usual place (evdev code + 8)
};

// Pressed in this order, released in the reverse one.
constexpr std::array<ModifierKey, 4> modifierKeys = { {
    { ModifierFlag::control, 0xffe3, 37 }, // Control_L
    { ModifierFlag::shift, 0xffe1, 50 }, // Shift_L
    { ModifierFlag::option, 0xffe9, 64 }, // Alt_L
    { ModifierFlag::command, 0xffeb, 133 }, // Super_L
} };

} // namespace

X11SyntheticKeyboard::X11SyntheticKeyboard(X11Connection &connection)
    : m_connection(connection)
{ }

bool X11SyntheticKeyboard::isAnyKeyHeld() const
{
    return X11ModifierMap::queryKeysDown(m_connection.connection()).any();
}

bool X11SyntheticKeyboard::pressKeyAlone(quint16 keyCode, quint64 modifierFlags)
{
    const std::optional<xcb_keycode_t> keycode = keycodeFor(keyCode);
    if (!keycode)
        return true;
    std::vector<xcb_keycode_t> presses;
    for (const ModifierKey &modifier : modifierKeys) {
        if (modifierFlags & modifier.flag)
            presses.push_back(modifierKeycode(modifier.keysym, modifier.fallback));
    }
    presses.push_back(*keycode);

    // Checked and pressed under a server grab, so that no other client's key comes in between.
    xcb_connection_t *connection = m_connection.connection();
    xcb_grab_server(connection);
    const bool isFree = !X11ModifierMap::queryKeysDown(connection).any();
    if (isFree) {
        for (xcb_keycode_t press : presses)
            post(XCB_KEY_PRESS, press);
        guardFocusedWindow();
    }
    xcb_ungrab_server(connection);
    m_connection.flush();
    return isFree;
}

void X11SyntheticKeyboard::releaseKey(quint16 keyCode, quint64 modifierFlags)
{
    if (const std::optional<xcb_keycode_t> keycode = keycodeFor(keyCode))
        post(XCB_KEY_RELEASE, *keycode);
    for (auto it = modifierKeys.rbegin(); it != modifierKeys.rend(); ++it) {
        if (modifierFlags & it->flag)
            post(XCB_KEY_RELEASE, modifierKeycode(it->keysym, it->fallback));
    }
    if (m_guardedWindow != XCB_NONE) {
        // The window may be gone by now: its error is of no interest.
        xcb_discard_reply(m_connection.connection(),
                          xcb_ungrab_key_checked(m_connection.connection(), XCB_GRAB_ANY,
                                                 m_guardedWindow, XCB_MOD_MASK_ANY)
                              .sequence);
        m_guardedWindow = XCB_NONE;
    }
    m_connection.flush();
}

void X11SyntheticKeyboard::guardFocusedWindow()
{
    // A key pressed while ours are down would reach the application together with them (an
    // Alt+Shift held during Control+C, or a letter typed over the selection): a passive grab of
    // every key on the focused window takes such a press instead. Our own presses are already
    // through, and the hotkeys' grabs on the root window still come first.
    xcb_connection_t *connection = m_connection.connection();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return;
    // Refused where another client grabs every key of that window; nothing is lost then.
    xcb_discard_reply(connection,
                      xcb_grab_key_checked(connection, 0, focus->focus, XCB_MOD_MASK_ANY,
                                           XCB_GRAB_ANY, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                          .sequence);
    m_guardedWindow = focus->focus;
}

std::optional<xcb_keycode_t> X11SyntheticKeyboard::keycodeFor(quint16 keyCode) const
{
    // Applications match shortcuts by the character a key types: find the key that types the
    // character of this position on the active layout (the C of Control+C may sit elsewhere),
    // and use the position itself where the layout has no such character.
    const QString text = HotkeyCombo::keyCodeToString(keyCode);
    if (text.size() == 1 && text.at(0).unicode() > 0x20 && text.at(0).unicode() < 0x7f) {
        // Latin-1 keysyms are the characters' code points.
        const auto keysym = static_cast<xcb_keysym_t>(text.at(0).toLower().unicode());
        if (const auto keycode = m_connection.keycodeOfKeysym(keysym))
            return keycode;
    }
    return X11KeyMapping::keycodeFromKeyCode(keyCode);
}

xcb_keycode_t X11SyntheticKeyboard::modifierKeycode(xcb_keysym_t keysym,
                                                    xcb_keycode_t fallback) const
{
    return m_connection.keycodeOfKeysym(keysym).value_or(fallback);
}

void X11SyntheticKeyboard::post(uint8_t type, xcb_keycode_t keycode)
{
    xcb_test_fake_input(m_connection.connection(), type, keycode, XCB_CURRENT_TIME,
                        m_connection.root(), 0, 0, 0);
}
