#include "platform/x11/X11SyntheticKeyboard.h"

#include "models/CustomAction.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyMapping.h"
#include "platform/x11/X11ModifierMap.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <array>
#include <memory>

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

struct KeySymbolsDeleter
{
    void operator()(xcb_key_symbols_t *symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

std::optional<xcb_keycode_t> keycodeOfKeysym(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    KeySymbols symbols(xcb_key_symbols_alloc(connection));
    if (!symbols)
        return std::nullopt;
    xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(symbols.get(), keysym);
    if (!keycodes)
        return std::nullopt;
    std::optional<xcb_keycode_t> result;
    if (keycodes[0] != XCB_NO_SYMBOL)
        result = keycodes[0];
    free(keycodes);
    return result;
}

} // namespace

X11SyntheticKeyboard::X11SyntheticKeyboard(X11Connection &connection)
    : m_connection(connection)
{ }

bool X11SyntheticKeyboard::isAnyKeyHeld() const
{
    return X11ModifierMap::queryKeysDown(m_connection.connection()).any();
}

void X11SyntheticKeyboard::releaseHeldKeys()
{
    const X11ModifierMap::KeySet keys = X11ModifierMap::queryKeysDown(m_connection.connection());
    for (std::size_t keycode = 8; keycode < keys.size(); ++keycode) {
        if (keys.test(keycode))
            post(XCB_KEY_RELEASE, static_cast<xcb_keycode_t>(keycode));
    }
    m_connection.flush();
}

void X11SyntheticKeyboard::pressKey(quint16 keyCode, quint64 modifierFlags)
{
    const std::optional<xcb_keycode_t> keycode = keycodeFor(keyCode);
    if (!keycode)
        return;
    for (const ModifierKey &modifier : modifierKeys) {
        if (modifierFlags & modifier.flag)
            post(XCB_KEY_PRESS, modifierKeycode(modifier.keysym, modifier.fallback));
    }
    post(XCB_KEY_PRESS, *keycode);
    m_connection.flush();
}

void X11SyntheticKeyboard::releaseKey(quint16 keyCode, quint64 modifierFlags)
{
    if (const std::optional<xcb_keycode_t> keycode = keycodeFor(keyCode))
        post(XCB_KEY_RELEASE, *keycode);
    for (auto it = modifierKeys.rbegin(); it != modifierKeys.rend(); ++it) {
        if (modifierFlags & it->flag)
            post(XCB_KEY_RELEASE, modifierKeycode(it->keysym, it->fallback));
    }
    m_connection.flush();
}

std::optional<xcb_keycode_t> X11SyntheticKeyboard::keycodeFor(quint16 keyCode) const
{
    // Applications match shortcuts by the character a key types: find the key that types the
    // character of this position on the active layout (the C of Control+C may sit elsewhere),
    // and use the position itself where the layout has no such character.
    const QString text = CustomAction::HotkeyCombo::keyCodeToString(keyCode);
    if (text.size() == 1 && text.at(0).unicode() > 0x20 && text.at(0).unicode() < 0x7f) {
        // Latin-1 keysyms are the characters' code points.
        const auto keysym = static_cast<xcb_keysym_t>(text.at(0).toLower().unicode());
        if (const auto keycode = keycodeOfKeysym(m_connection.connection(), keysym))
            return keycode;
    }
    return X11KeyMapping::keycodeFromKeyCode(keyCode);
}

xcb_keycode_t X11SyntheticKeyboard::modifierKeycode(xcb_keysym_t keysym,
                                                    xcb_keycode_t fallback) const
{
    return keycodeOfKeysym(m_connection.connection(), keysym).value_or(fallback);
}

void X11SyntheticKeyboard::post(uint8_t type, xcb_keycode_t keycode)
{
    xcb_test_fake_input(m_connection.connection(), type, keycode, XCB_CURRENT_TIME,
                        m_connection.root(), 0, 0, 0);
}
