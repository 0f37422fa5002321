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
    // Presses the modifiers of `modifierFlags` (Shift, Control, Option, Command), then the key,
    // but only while the user holds no key: otherwise nothing is posted and the result is false.
    // Until releaseKey, a key the user presses is kept from the focused application, so nothing
    // typed ever combines with the posted keys.
    virtual bool pressKeyAlone(quint16 keyCode, quint64 modifierFlags) = 0;
    // Releases the key, then the modifiers, in the reverse order of pressKeyAlone.
    virtual void releaseKey(quint16 keyCode, quint64 modifierFlags) = 0;
};
