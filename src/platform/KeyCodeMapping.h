#pragma once

#include <QtGlobal>

#include <optional>

// Linux names key positions with evdev codes (linux/input-event-codes.h); hotkeys keep the
// ANSI key-code space, so stored actions mean the same physical key on every layout.
namespace KeyCodeMapping {

std::optional<quint16> keyCodeFromEvdev(int evdevCode);
std::optional<int> evdevFromKeyCode(quint16 keyCode);
// For key events that carry no native scan code (synthesised by Qt itself or by tests);
// KeyCode::unknown for keys without a place.
quint16 keyCodeFromQtKey(int qtKey);

} // namespace KeyCodeMapping
