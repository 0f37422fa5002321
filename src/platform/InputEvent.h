#pragma once

#include <QtGlobal>

// Event types and masks of the event monitors (bit n stands for event type n).
enum class InputEventType {
    leftMouseDown = 1,
    rightMouseDown = 3,
    keyDown = 10,
};

namespace InputEventMask {
constexpr quint64 keyDown = 1u << 10; // 1024
constexpr quint64 mouseDown = (1u << 1) | (1u << 3); // 10: left and right mouse down
} // namespace InputEventMask

// One key press or mouse press as the monitors report it: the key code in the ANSI key-code
// space of hotkeys and the modifier-flag word with the hotkeys' bit values.
struct InputEvent
{
    InputEventType type;
    quint16 keyCode = 0;
    quint64 modifierFlags = 0;

    friend bool operator==(const InputEvent &, const InputEvent &) = default;
};
