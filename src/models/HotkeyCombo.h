#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

#include <array>

// Bit values of the modifier-flag word stored with every hotkey.
namespace ModifierFlag {
constexpr quint64 capsLock = 0x10000;
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
} // namespace ModifierFlag

// The only modifier bits that take part in hotkey matching and recording.
constexpr quint64 hotkeyModifierMask =
    ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command;

// Key codes name key positions on an ANSI keyboard; the key-code space stays the same on every
// platform, so stored actions mean the same physical key everywhere.
namespace KeyCode {
enum : quint16 {
    s = 1,
    c = 8,
    e = 14,
    t = 17,
    escape = 53,
    // Reported for a key that has no place in the key-code space.
    unknown = 0xFFFF,
};
} // namespace KeyCode

// One key position: its key code, its place on a Linux keyboard (evdev code, from
// linux/input-event-codes.h), the Qt key of events that carry no scan code, and how a hotkey
// shows it. Keys without a symbol show as "?"; a recorder still has to know them as modifier,
// function, navigation and keypad keys.
struct NamedKey
{
    quint16 keyCode;
    int evdevCode;
    Qt::Key qtKey;
    const char16_t *symbol;
    const char *word; // null: the symbol is also the word; translated in context HotkeyCombo
};

inline constexpr auto namedKeys = std::to_array<NamedKey>({
    { 0, 30, Qt::Key_A, u"A", nullptr },
    { 1, 31, Qt::Key_S, u"S", nullptr },
    { 2, 32, Qt::Key_D, u"D", nullptr },
    { 3, 33, Qt::Key_F, u"F", nullptr },
    { 4, 35, Qt::Key_H, u"H", nullptr },
    { 5, 34, Qt::Key_G, u"G", nullptr },
    { 6, 44, Qt::Key_Z, u"Z", nullptr },
    { 7, 45, Qt::Key_X, u"X", nullptr },
    { 8, 46, Qt::Key_C, u"C", nullptr },
    { 9, 47, Qt::Key_V, u"V", nullptr },
    { 10, 86, Qt::Key_unknown, nullptr, nullptr }, // the ISO key left of Z
    { 11, 48, Qt::Key_B, u"B", nullptr },
    { 12, 16, Qt::Key_Q, u"Q", nullptr },
    { 13, 17, Qt::Key_W, u"W", nullptr },
    { 14, 18, Qt::Key_E, u"E", nullptr },
    { 15, 19, Qt::Key_R, u"R", nullptr },
    { 16, 21, Qt::Key_Y, u"Y", nullptr },
    { 17, 20, Qt::Key_T, u"T", nullptr },
    { 18, 2, Qt::Key_1, u"1", nullptr },
    { 19, 3, Qt::Key_2, u"2", nullptr },
    { 20, 4, Qt::Key_3, u"3", nullptr },
    { 21, 5, Qt::Key_4, u"4", nullptr },
    { 22, 7, Qt::Key_6, u"6", nullptr },
    { 23, 6, Qt::Key_5, u"5", nullptr },
    { 24, 13, Qt::Key_Equal, u"=", nullptr },
    { 25, 10, Qt::Key_9, u"9", nullptr },
    { 26, 8, Qt::Key_7, u"7", nullptr },
    { 27, 12, Qt::Key_Minus, u"-", nullptr },
    { 28, 9, Qt::Key_8, u"8", nullptr },
    { 29, 11, Qt::Key_0, u"0", nullptr },
    { 30, 27, Qt::Key_BracketRight, u"]", nullptr },
    { 31, 24, Qt::Key_O, u"O", nullptr },
    { 32, 22, Qt::Key_U, u"U", nullptr },
    { 33, 26, Qt::Key_BracketLeft, u"[", nullptr },
    { 34, 23, Qt::Key_I, u"I", nullptr },
    { 35, 25, Qt::Key_P, u"P", nullptr },
    { 36, 28, Qt::Key_Return, u"\u23CE", QT_TRANSLATE_NOOP("HotkeyCombo", "Return") },
    { 37, 38, Qt::Key_L, u"L", nullptr },
    { 38, 36, Qt::Key_J, u"J", nullptr },
    { 39, 40, Qt::Key_Apostrophe, u"'", nullptr },
    { 40, 37, Qt::Key_K, u"K", nullptr },
    { 41, 39, Qt::Key_Semicolon, u";", nullptr },
    { 42, 43, Qt::Key_Backslash, u"\\", nullptr },
    { 43, 51, Qt::Key_Comma, u",", nullptr },
    { 44, 53, Qt::Key_Slash, u"/", nullptr },
    { 45, 49, Qt::Key_N, u"N", nullptr },
    { 46, 50, Qt::Key_M, u"M", nullptr },
    { 47, 52, Qt::Key_Period, u".", nullptr },
    { 48, 15, Qt::Key_Tab, u"\u21E5", QT_TRANSLATE_NOOP("HotkeyCombo", "Tab") },
    { 49, 57, Qt::Key_Space, u"\u2423", QT_TRANSLATE_NOOP("HotkeyCombo", "Space") },
    { 50, 41, Qt::Key_QuoteLeft, u"`", nullptr },
    { 51, 14, Qt::Key_Backspace, u"\u232B", QT_TRANSLATE_NOOP("HotkeyCombo", "Backspace") },
    { 53, 1, Qt::Key_Escape, u"\u238B", QT_TRANSLATE_NOOP("HotkeyCombo", "Escape") },
    { 54, 126, Qt::Key_unknown, nullptr, nullptr }, // right Super
    { 55, 125, Qt::Key_unknown, nullptr, nullptr }, // left Super
    { 56, 42, Qt::Key_unknown, nullptr, nullptr }, // left Shift
    { 57, 58, Qt::Key_unknown, nullptr, nullptr }, // Caps Lock
    { 58, 56, Qt::Key_unknown, nullptr, nullptr }, // left Alt
    { 59, 29, Qt::Key_unknown, nullptr, nullptr }, // left Control
    { 60, 54, Qt::Key_unknown, nullptr, nullptr }, // right Shift
    { 61, 100, Qt::Key_unknown, nullptr, nullptr }, // right Alt
    { 62, 97, Qt::Key_unknown, nullptr, nullptr }, // right Control
    { 63, 464, Qt::Key_unknown, nullptr, nullptr }, // Fn
    { 64, 187, Qt::Key_unknown, nullptr, nullptr }, // F17
    { 65, 83, Qt::Key_unknown, nullptr, nullptr }, // keypad .
    { 67, 55, Qt::Key_unknown, nullptr, nullptr }, // keypad *
    { 69, 78, Qt::Key_unknown, nullptr, nullptr }, // keypad +
    { 71, 69, Qt::Key_unknown, nullptr, nullptr }, // Num Lock (the keypad's Clear key)
    { 72, 115, Qt::Key_unknown, nullptr, nullptr }, // volume up
    { 73, 114, Qt::Key_unknown, nullptr, nullptr }, // volume down
    { 74, 113, Qt::Key_unknown, nullptr, nullptr }, // mute
    { 75, 98, Qt::Key_unknown, nullptr, nullptr }, // keypad /
    { 76, 96, Qt::Key_unknown, nullptr, nullptr }, // keypad Enter
    { 78, 74, Qt::Key_unknown, nullptr, nullptr }, // keypad -
    { 79, 188, Qt::Key_unknown, nullptr, nullptr }, // F18
    { 80, 189, Qt::Key_unknown, nullptr, nullptr }, // F19
    { 81, 117, Qt::Key_unknown, nullptr, nullptr }, // keypad =
    { 82, 82, Qt::Key_unknown, nullptr, nullptr }, // keypad 0
    { 83, 79, Qt::Key_unknown, nullptr, nullptr }, // keypad 1
    { 84, 80, Qt::Key_unknown, nullptr, nullptr }, // keypad 2
    { 85, 81, Qt::Key_unknown, nullptr, nullptr }, // keypad 3
    { 86, 75, Qt::Key_unknown, nullptr, nullptr }, // keypad 4
    { 87, 76, Qt::Key_unknown, nullptr, nullptr }, // keypad 5
    { 88, 77, Qt::Key_unknown, nullptr, nullptr }, // keypad 6
    { 89, 71, Qt::Key_unknown, nullptr, nullptr }, // keypad 7
    { 90, 190, Qt::Key_unknown, nullptr, nullptr }, // F20
    { 91, 72, Qt::Key_unknown, nullptr, nullptr }, // keypad 8
    { 92, 73, Qt::Key_unknown, nullptr, nullptr }, // keypad 9
    { 96, 63, Qt::Key_unknown, nullptr, nullptr }, // F5
    { 97, 64, Qt::Key_unknown, nullptr, nullptr }, // F6
    { 98, 65, Qt::Key_unknown, nullptr, nullptr }, // F7
    { 99, 61, Qt::Key_unknown, nullptr, nullptr }, // F3
    { 100, 66, Qt::Key_unknown, nullptr, nullptr }, // F8
    { 101, 67, Qt::Key_unknown, nullptr, nullptr }, // F9
    { 103, 87, Qt::Key_unknown, nullptr, nullptr }, // F11
    { 105, 183, Qt::Key_unknown, nullptr, nullptr }, // F13
    { 106, 186, Qt::Key_unknown, nullptr, nullptr }, // F16
    { 107, 184, Qt::Key_unknown, nullptr, nullptr }, // F14
    { 109, 68, Qt::Key_unknown, nullptr, nullptr }, // F10
    { 111, 88, Qt::Key_unknown, nullptr, nullptr }, // F12
    { 113, 185, Qt::Key_unknown, nullptr, nullptr }, // F15
    { 114, 110, Qt::Key_unknown, nullptr, nullptr }, // Insert (Help on Apple keyboards)
    { 115, 102, Qt::Key_unknown, nullptr, nullptr }, // Home
    { 116, 104, Qt::Key_unknown, nullptr, nullptr }, // Page Up
    { 117, 111, Qt::Key_unknown, nullptr, nullptr }, // Delete
    { 118, 62, Qt::Key_unknown, nullptr, nullptr }, // F4
    { 119, 107, Qt::Key_unknown, nullptr, nullptr }, // End
    { 120, 60, Qt::Key_unknown, nullptr, nullptr }, // F2
    { 121, 109, Qt::Key_unknown, nullptr, nullptr }, // Page Down
    { 122, 59, Qt::Key_unknown, nullptr, nullptr }, // F1
    { 123, 105, Qt::Key_Left, u"\u2190", QT_TRANSLATE_NOOP("HotkeyCombo", "Left") },
    { 124, 106, Qt::Key_Right, u"\u2192", QT_TRANSLATE_NOOP("HotkeyCombo", "Right") },
    { 125, 108, Qt::Key_Down, u"\u2193", QT_TRANSLATE_NOOP("HotkeyCombo", "Down") },
    { 126, 103, Qt::Key_Up, u"\u2191", QT_TRANSLATE_NOOP("HotkeyCombo", "Up") },
});

// The row of `keyCode`, or nullptr.
constexpr const NamedKey *findNamedKey(quint16 keyCode)
{
    for (const NamedKey &key : namedKeys) {
        if (key.keyCode == keyCode)
            return &key;
    }
    return nullptr;
}

// A hotkey: a key code and a raw modifier-flag word.
struct HotkeyCombo
{
    quint16 keyCode;
    quint64 modifiers;

    // The symbol form, e.g. "⌥⇧E": Control, Option, Shift, Command, then the key. The
    // diagnostics give it beside the words, for those who know the stored combinations by it.
    QString displayString() const;
    enum class Wording { userLanguage, english };
    // The same combination as Linux desktops write it, e.g. "Alt+Shift+E": what the menu, the
    // actions list, the editor and their messages show, in the user's language ("Alt+Umschalt+E");
    // in English for the lines on standard error.
    QString linuxDisplayString(Wording wording = Wording::userLanguage) const;

    friend bool operator==(const HotkeyCombo &, const HotkeyCombo &) = default;

    static QString keyCodeToString(quint16 keyCode);
};
