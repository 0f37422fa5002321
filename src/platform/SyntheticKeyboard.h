#pragma once

#include <QtGlobal>

// Posts key events as if typed on the keyboard, in the hotkeys' key-code space and modifier
// bits. A key is posted so that the focused application reads the character of its ANSI position
// (Control+C copies under any layout that has a C key).
class SyntheticKeyboard
{
public:
    virtual ~SyntheticKeyboard() = default;

    // Whether any key (modifier or not) is held down right now.
    virtual bool isAnyKeyHeld() const = 0;
    // Releases every key that is still held down.
    virtual void releaseHeldKeys() = 0;
    // Presses the modifiers of `modifierFlags` (Shift, Control, Option, Command), then the key.
    virtual void pressKey(quint16 keyCode, quint64 modifierFlags) = 0;
    // Releases the key, then the modifiers, in the reverse order of pressKey.
    virtual void releaseKey(quint16 keyCode, quint64 modifierFlags) = 0;
};
