#include "models/HotkeyCombo.h"
#include "platform/KeyCodeMapping.h"
#include "platform/x11/X11KeyMapping.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace {

struct KeyCase
{
    quint16 keyCode;
    int evdevCode;
};

// The keys of the hotkey display table at their places on a PC keyboard.
const KeyCase displayTableKeys[] = {
    { 0, KEY_A },          { 1, KEY_S },           { 2, KEY_D },           { 3, KEY_F },
    { 4, KEY_H },          { 5, KEY_G },           { 6, KEY_Z },           { 7, KEY_X },
    { 8, KEY_C },          { 9, KEY_V },           { 11, KEY_B },          { 12, KEY_Q },
    { 13, KEY_W },         { 14, KEY_E },          { 15, KEY_R },          { 16, KEY_Y },
    { 17, KEY_T },         { 18, KEY_1 },          { 19, KEY_2 },          { 20, KEY_3 },
    { 21, KEY_4 },         { 22, KEY_6 },          { 23, KEY_5 },          { 24, KEY_EQUAL },
    { 25, KEY_9 },         { 26, KEY_7 },          { 27, KEY_MINUS },      { 28, KEY_8 },
    { 29, KEY_0 },         { 30, KEY_RIGHTBRACE }, { 31, KEY_O },          { 32, KEY_U },
    { 33, KEY_LEFTBRACE }, { 34, KEY_I },          { 35, KEY_P },          { 36, KEY_ENTER },
    { 37, KEY_L },         { 38, KEY_J },          { 39, KEY_APOSTROPHE }, { 40, KEY_K },
    { 41, KEY_SEMICOLON }, { 42, KEY_BACKSLASH },  { 43, KEY_COMMA },      { 44, KEY_SLASH },
    { 45, KEY_N },         { 46, KEY_M },          { 47, KEY_DOT },        { 48, KEY_TAB },
    { 49, KEY_SPACE },     { 50, KEY_GRAVE },      { 51, KEY_BACKSPACE },  { 53, KEY_ESC },
    { 123, KEY_LEFT },     { 124, KEY_RIGHT },     { 125, KEY_DOWN },      { 126, KEY_UP },
};

TEST(KeyMapping, EveryDisplayTableKeyMapsBothWays)
{
    ASSERT_EQ(std::size(displayTableKeys), 56u);
    for (const KeyCase &key : displayTableKeys) {
        SCOPED_TRACE(key.keyCode);
        EXPECT_NE(HotkeyCombo::keyCodeToString(key.keyCode), QStringLiteral("?"));
        EXPECT_EQ(KeyCodeMapping::evdevFromKeyCode(key.keyCode), key.evdevCode);
        EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(key.evdevCode), key.keyCode);
        // X keycodes are evdev codes + 8, whatever the layout.
        EXPECT_EQ(X11KeyMapping::keycodeFromKeyCode(key.keyCode), key.evdevCode + 8);
        EXPECT_EQ(X11KeyMapping::keyCodeFromKeycode(quint8(key.evdevCode + 8)), key.keyCode);
    }
}

TEST(KeyMapping, TableIsOneToOne)
{
    for (int keyCode = 0; keyCode < 256; ++keyCode) {
        const auto evdev = KeyCodeMapping::evdevFromKeyCode(quint16(keyCode));
        if (evdev) {
            EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(*evdev), keyCode) << keyCode;
        }
    }
    for (int evdev = 0; evdev < 512; ++evdev) {
        const auto keyCode = KeyCodeMapping::keyCodeFromEvdev(evdev);
        if (keyCode) {
            EXPECT_EQ(KeyCodeMapping::evdevFromKeyCode(*keyCode), evdev) << evdev;
        }
    }
}

TEST(KeyMapping, KeysOutsideTheTable)
{
    // The keypad's 1 is another key than the row's 1, and the recorder must see modifier keys.
    EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(KEY_KP1), 83);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(KEY_LEFTSHIFT), 56);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(KEY_RIGHTMETA), 54);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(KEY_F1), 122);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromEvdev(KEY_PROG1), std::nullopt);
    EXPECT_EQ(X11KeyMapping::keyCodeFromKeycode(KEY_PROG1 + 8), KeyCode::unknown);
    EXPECT_EQ(X11KeyMapping::keycodeFromKeyCode(52), std::nullopt);
    EXPECT_EQ(X11KeyMapping::keycodeFromKeyCode(KeyCode::unknown), std::nullopt);
}

TEST(KeyMapping, QtKeysOfEventsWithoutScanCode)
{
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_A), 0);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_5), 23);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_QuoteLeft), 50);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_Escape), KeyCode::escape);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_Up), 126);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_F1), KeyCode::unknown);
    EXPECT_EQ(KeyCodeMapping::keyCodeFromQtKey(Qt::Key_unknown), KeyCode::unknown);
}

TEST(KeyMapping, ModifierState)
{
    using namespace X11KeyMapping::StateBit;
    struct Case
    {
        quint16 state;
        quint64 flags;
    };
    const Case cases[] = {
        { 0, 0 },
        { shift, ModifierFlag::shift },
        { control, ModifierFlag::control },
        { mod1, ModifierFlag::option },
        { mod4, ModifierFlag::command },
        { quint16(mod1 | shift), 0xA0000 },
        { quint16(shift | control | mod1 | mod4), hotkeyModifierMask },
        // Caps Lock is reported but never counts; Num Lock, Mod3, Mod5 and buttons are dropped.
        { lock, ModifierFlag::capsLock },
        { quint16(mod2 | mod3 | mod5 | 0x100 | 0x400), 0 },
        { quint16(mod1 | shift | lock | mod2), 0xA0000 | ModifierFlag::capsLock },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(X11KeyMapping::modifierFlagsFromState(c.state), c.flags);
        EXPECT_EQ(X11KeyMapping::stateFromModifierFlags(c.flags),
                  c.state & (shift | control | mod1 | mod4));
    }
    // Bits outside the four hotkey modifiers never become grab modifiers.
    EXPECT_EQ(X11KeyMapping::stateFromModifierFlags(0xA0000 | 0x10000 | 0x800000 | 0xFF),
              mod1 | shift);
}

} // namespace
