#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Bit values of the modifier-flag word stored with every hotkey.
namespace ModifierFlag {
constexpr quint64 capsLock = 0x10000;
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
} // namespace ModifierFlag

// The only modifier bits that take part in hotkey matching and recording.
constexpr quint64 hotkeyModifierMask = ModifierFlag::shift | ModifierFlag::control
    | ModifierFlag::option | ModifierFlag::command;

// A named prompt template run on captured text when its global hotkey is pressed.
struct CustomAction
{
    // `keyCode` names a key position on an ANSI keyboard (the key-code space stays the same on
    // every platform so stored actions remain portable); `modifiers` is a raw flag word.
    struct HotkeyCombo
    {
        quint16 keyCode;
        quint64 modifiers;

        // The symbol form, e.g. "⌥⇧E": Control, Option, Shift, Command, then the key.
        QString displayString() const;
        // The same combination in words, e.g. "Alt+Shift+E", for tooltips and messages.
        QString linuxDisplayString() const;

        friend bool operator==(const HotkeyCombo &, const HotkeyCombo &) = default;

        static QString keyCodeToString(quint16 keyCode);
    };

    enum class InputType {
        textSelection,
        screenCapture,
    };

    QUuid id;
    QString name;
    HotkeyCombo hotkey;
    QString prompt;
    InputType inputType;
    bool isDefault;

    friend bool operator==(const CustomAction &, const CustomAction &) = default;

    static QString rawValue(InputType inputType);
    static std::optional<InputType> inputTypeFromRawValue(const QString &rawValue);

    static const QUuid explainTextID;
    static const QUuid explainScreenID;
    static const QUuid translateID;
    static const CustomAction defaultExplainText;
    static const CustomAction defaultExplainScreen;
    static const CustomAction defaultTranslate;
    // The three defaults in their canonical order.
    static QList<CustomAction> defaultActions();
};

// The stored form of an action list: one compact JSON array, identifiers in upper case.
QByteArray encodeCustomActions(const QList<CustomAction> &actions);
// Reads a stored list. Every key is required; one bad record fails the whole list, with a
// std::runtime_error that describes the first fault found.
QList<CustomAction> decodeCustomActions(const QByteArray &json);
