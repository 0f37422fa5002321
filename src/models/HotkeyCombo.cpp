#include "models/HotkeyCombo.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct ModifierName
{
    quint64 flag;
    const char16_t *symbol;
    const char *word;
};

// Display order: Control, Option, Shift, Command, whatever order the keys were pressed in.
constexpr std::array<ModifierName, 4> modifierNames = { {
    { ModifierFlag::control, u"\u2303", QT_TRANSLATE_NOOP("HotkeyCombo", "Ctrl") },
    { ModifierFlag::option, u"\u2325", QT_TRANSLATE_NOOP("HotkeyCombo", "Alt") },
    { ModifierFlag::shift, u"\u21E7", QT_TRANSLATE_NOOP("HotkeyCombo", "Shift") },
    { ModifierFlag::command, u"\u2318", QT_TRANSLATE_NOOP("HotkeyCombo", "Super") },
} };

} // namespace

QString HotkeyCombo::keyCodeToString(quint16 keyCode)
{
    const NamedKey *key = findNamedKey(keyCode);
    return key && key->symbol ? QString::fromUtf16(key->symbol) : QStringLiteral("?");
}

QString HotkeyCombo::displayString() const
{
    QString text;
    for (const ModifierName &modifier : modifierNames) {
        if (modifiers & modifier.flag)
            text += QString::fromUtf16(modifier.symbol);
    }
    return text + keyCodeToString(keyCode);
}

QString HotkeyCombo::linuxDisplayString(Wording wording) const
{
    const auto word = [wording](const char *english) {
        return wording == Wording::english ? QString::fromLatin1(english)
                                           : QCoreApplication::translate("HotkeyCombo", english);
    };
    QStringList parts;
    for (const ModifierName &modifier : modifierNames) {
        if (modifiers & modifier.flag)
            parts << word(modifier.word);
    }
    const NamedKey *key = findNamedKey(keyCode);
    if (!key || !key->symbol)
        parts << QStringLiteral("?");
    else
        parts << (key->word ? word(key->word) : QString::fromUtf16(key->symbol));
    return parts.join(QLatin1Char('+'));
}
