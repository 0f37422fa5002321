#include "platform/x11/X11KeyMapping.h"

#include "models/HotkeyCombo.h"
#include "platform/KeyCodeMapping.h"

#include <array>

namespace {

struct ModifierPair
{
    quint16 stateBit;
    quint64 flag;
};

constexpr std::array<ModifierPair, 4> hotkeyModifiers = { {
    { X11KeyMapping::StateBit::shift, ModifierFlag::shift },
    { X11KeyMapping::StateBit::control, ModifierFlag::control },
    { X11KeyMapping::StateBit::mod1, ModifierFlag::option },
    { X11KeyMapping::StateBit::mod4, ModifierFlag::command },
} };

} // namespace

namespace X11KeyMapping {

quint16 keyCodeFromKeycode(quint8 keycode)
{
    return KeyCodeMapping::keyCodeFromEvdev(int(keycode) - evdevOffset).value_or(KeyCode::unknown);
}

std::optional<quint8> keycodeFromKeyCode(quint16 keyCode)
{
    const std::optional<int> evdev = KeyCodeMapping::evdevFromKeyCode(keyCode);
    if (!evdev || *evdev + evdevOffset > 255)
        return std::nullopt;
    return static_cast<quint8>(*evdev + evdevOffset);
}

quint64 modifierFlagsFromState(quint16 state)
{
    quint64 flags = 0;
    for (const ModifierPair &pair : hotkeyModifiers) {
        if (state & pair.stateBit)
            flags |= pair.flag;
    }
    if (state & StateBit::lock)
        flags |= ModifierFlag::capsLock;
    return flags;
}

quint16 stateFromModifierFlags(quint64 flags)
{
    quint16 state = 0;
    for (const ModifierPair &pair : hotkeyModifiers) {
        if (flags & pair.flag)
            state |= pair.stateBit;
    }
    return state;
}

} // namespace X11KeyMapping
