#include "platform/wayland/WaylandVirtualKeyboard.h"

#include "models/HotkeyCombo.h"
#include "platform/KeyCodeMapping.h"
#include "platform/wayland/WaylandConnection.h"

#include <QElapsedTimer>

#include "virtual-keyboard-unstable-v1-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, WL_KEYBOARD_KEY_STATE_*.
constexpr quint32 keymapFormatXkbV1 = 1;
constexpr quint32 keyReleased = 0;
constexpr quint32 keyPressed = 1;

struct ModifierKey
{
    quint64 flag;
    int evdevCode;
};
// Pressed in this order, released in the reverse one (KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT,
// KEY_LEFTMETA).
constexpr std::array<ModifierKey, 4> modifierKeys = { {
    { ModifierFlag::control, 29 },
    { ModifierFlag::shift, 42 },
    { ModifierFlag::option, 56 },
    { ModifierFlag::command, 125 },
} };

struct XkbFree
{
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};

quint32 modifierMask(xkb_keymap *keymap, const char *name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : quint32(1) << index;
}

// The keymap text in a sealed memory file, as the protocol takes it; -1 on failure.
int keymapFile(const char *text, std::size_t size)
{
    const int fd = memfd_create("brimlark-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, text + written, size - written);
        if (count <= 0) {
            ::close(fd);
            return -1;
        }
        written += std::size_t(count);
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

quint32 now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint32(clock.elapsed());
}

} // namespace

std::unique_ptr<WaylandVirtualKeyboard>
WaylandVirtualKeyboard::create(WaylandConnection &connection)
{
    if (connection.globalVersion(zwp_virtual_keyboard_manager_v1_interface.name) == 0
        || !connection.seat())
        return nullptr;
    const std::unique_ptr<xkb_context, XkbFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return nullptr;
    // US: the positions' own characters, whatever the user's layout.
    const xkb_rule_names names { nullptr, nullptr, "us", nullptr, nullptr };
    const std::unique_ptr<xkb_keymap, XkbFree> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return nullptr;
    char *text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    const int fd = keymapFile(text, size);
    std::free(text);
    if (fd < 0)
        return nullptr;

    auto *manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
        connection.bind(zwp_virtual_keyboard_manager_v1_interface, 1));
    zwp_virtual_keyboard_v1 *keyboard =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, connection.seat());
    zwp_virtual_keyboard_v1_keymap(keyboard, keymapFormatXkbV1, fd, quint32(size));
    ::close(fd);
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    const Modifiers masks { modifierMask(keymap.get(), XKB_MOD_NAME_CTRL),
                            modifierMask(keymap.get(), XKB_MOD_NAME_SHIFT),
                            modifierMask(keymap.get(), XKB_MOD_NAME_ALT),
                            modifierMask(keymap.get(), XKB_MOD_NAME_LOGO) };
    // A compositor that refuses us (unauthorized) closes the connection: find out now.
    if (!connection.roundTrip())
        return nullptr;
    return std::unique_ptr<WaylandVirtualKeyboard>(
        new WaylandVirtualKeyboard(connection, keyboard, masks));
}

WaylandVirtualKeyboard::WaylandVirtualKeyboard(WaylandConnection &connection,
                                               zwp_virtual_keyboard_v1 *keyboard, Modifiers masks)
    : m_connection(connection)
    , m_keyboard(keyboard)
    , m_masks(masks)
{ }

WaylandVirtualKeyboard::~WaylandVirtualKeyboard()
{
    zwp_virtual_keyboard_v1_destroy(m_keyboard);
    m_connection.flush();
}

bool WaylandVirtualKeyboard::pressKeyAlone(quint16 keyCode, quint64 modifierFlags)
{
    const std::optional<int> evdevCode = KeyCodeMapping::evdevFromKeyCode(keyCode);
    if (!evdevCode)
        return true;
    for (const ModifierKey &modifier : modifierKeys) {
        if (modifierFlags & modifier.flag)
            sendKey(modifier.evdevCode, true);
    }
    // The protocol carries the modifier state apart from the keys.
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, maskOf(modifierFlags), 0, 0, 0);
    sendKey(*evdevCode, true);
    m_connection.flush();
    return true;
}

void WaylandVirtualKeyboard::releaseKey(quint16 keyCode, quint64 modifierFlags)
{
    if (const std::optional<int> evdevCode = KeyCodeMapping::evdevFromKeyCode(keyCode))
        sendKey(*evdevCode, false);
    for (auto it = modifierKeys.rbegin(); it != modifierKeys.rend(); ++it) {
        if (modifierFlags & it->flag)
            sendKey(it->evdevCode, false);
    }
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    m_connection.flush();
}

void WaylandVirtualKeyboard::sendKey(int evdevCode, bool isPressed)
{
    zwp_virtual_keyboard_v1_key(m_keyboard, now(), quint32(evdevCode),
                                isPressed ? keyPressed : keyReleased);
}

quint32 WaylandVirtualKeyboard::maskOf(quint64 modifierFlags) const
{
    quint32 mask = 0;
    if (modifierFlags & ModifierFlag::control)
        mask |= m_masks.control;
    if (modifierFlags & ModifierFlag::shift)
        mask |= m_masks.shift;
    if (modifierFlags & ModifierFlag::option)
        mask |= m_masks.alt;
    if (modifierFlags & ModifierFlag::command)
        mask |= m_masks.super;
    return mask;
}
