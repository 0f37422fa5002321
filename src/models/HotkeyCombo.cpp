#include "models/HotkeyCombo.h"

#include <QStringList>

namespace {

struct ModifierName
{
    quint64 flag;
    const char16_t *symbol;
    const char16_t *word;
};

// Display order: Control, Option, Shift, Command, whatever order the keys were pressed in.
constexpr std::array<ModifierName, 4> modifierNames = { {
    { ModifierFlag::control, u"\u2303", u"Ctrl" },
    { ModifierFlag::option, u"\u2325", u"Alt" },
    { ModifierFlag::shift, u"\u21E7", u"Shift" },
    { ModifierFlag::command, u"\u2318", u"Super" },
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

QString HotkeyCombo::linuxDisplayString() const
{
    QStringList parts;
    for (const ModifierName &modifier : modifierNames) {
        if (modifiers & modifier.flag)
            parts << QString::fromUtf16(modifier.word);
    }
    const NamedKey *key = findNamedKey(keyCode);
    parts << (key && key->symbol ? QString::fromUtf16(key->word ? key->word : key->symbol)
                                 : QStringLiteral("?"));
    return parts.join(QLatin1Char('+'));
}
