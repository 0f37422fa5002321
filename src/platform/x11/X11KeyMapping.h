#pragma once

#include <QtGlobal>

#include <optional>

// X11 keycodes and modifier state in the hotkeys' key-code space and modifier bits. Keys are
// matched by position (an X keycode is the evdev code + 8), so the keyboard layout plays no part.
namespace X11KeyMapping {

// X11 modifier state bits (the core protocol's KeyButMask).
namespace StateBit {
constexpr quint16 shift = 1 << 0;
constexpr quint16 lock = 1 << 1;
constexpr quint16 control = 1 << 2;
constexpr quint16 mod1 = 1 << 3; // Alt
constexpr quint16 mod2 = 1 << 4; // Num Lock on common layouts
constexpr quint16 mod3 = 1 << 5;
constexpr quint16 mod4 = 1 << 6; // Super
constexpr quint16 mod5 = 1 << 7;
} // namespace StateBit

constexpr int evdevOffset = 8;

// The key code of an X keycode; KeyCode::unknown for keys without one.
quint16 keyCodeFromKeycode(quint8 keycode);
std::optional<quint8> keycodeFromKeyCode(quint16 keyCode);

// Shift, Control, Alt (Mod1) and Super (Mod4) become Shift, Control, Option and Command; Caps
// Lock becomes the caps-lock bit, which hotkey matching ignores; the rest is dropped.
quint64 modifierFlagsFromState(quint16 state);
// The X state bits of the four hotkey modifiers in `flags`; other bits are ignored.
quint16 stateFromModifierFlags(quint64 flags);

} // namespace X11KeyMapping
