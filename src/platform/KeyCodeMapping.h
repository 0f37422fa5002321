#pragma once

#include <QtGlobal>

#include <optional>

// Linux names key positions with evdev codes (linux/input-event-codes.h); hotkeys keep the
// ANSI key-code space, so stored actions mean the same physical key on every layout.
namespace KeyCodeMapping {

// The key code reported for a key that has no place in the ANSI key-code space.
constexpr quint16 unknownKeyCode = 0xFFFF;

std::optional<quint16> keyCodeFromEvdev(int evdevCode);
std::optional<int> evdevFromKeyCode(quint16 keyCode);

} // namespace KeyCodeMapping
