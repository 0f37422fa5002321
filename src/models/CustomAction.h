#pragma once

#include "models/HotkeyCombo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A named prompt template run on captured text when its global hotkey is pressed.
struct CustomAction
{
    using HotkeyCombo = ::HotkeyCombo;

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
    // The answer replaces the selection it was about as soon as it is complete (transform
    // actions: fix the grammar, translate). Stored only when set, so lists written before it
    // existed read as they are, and lists without it read as off.
    bool replacesSelection = false;

    friend bool operator==(const CustomAction &, const CustomAction &) = default;

    // The name the interface shows: a default action's own name in the user's language, any
    // other name as stored. The stored name stays what commands and settings refer to.
    QString displayName() const;

    // The stored form of an input kind.
    static QString rawValue(InputType inputType);
    // The input kind as the interface names it, in the user's language.
    static QString displayName(InputType inputType);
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
