#include "platform/portal/PortalShortcutTrigger.h"

#include "platform/KeyCodeMapping.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace {

struct ModifierWord
{
    quint64 flag;
    const char *word;
};

constexpr ModifierWord modifierWords[] = {
    { ModifierFlag::control, "CTRL" },
    { ModifierFlag::option, "ALT" },
    { ModifierFlag::shift, "SHIFT" },
    { ModifierFlag::command, "LOGO" },
};

// The unshifted key name of an evdev key on the default layout (XKB_DEFAULT_LAYOUT, else us).
QString keyName(int evdevCode)
{
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return {};
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS),
        &xkb_keymap_unref);
    if (!keymap)
        return {};
    const xkb_keysym_t *symbols = nullptr;
    // X keycodes are evdev codes offset by 8.
    if (xkb_keymap_key_get_syms_by_level(keymap.get(), xkb_keycode_t(evdevCode + 8), 0, 0, &symbols)
        < 1)
        return {};
    char name[64];
    if (xkb_keysym_get_name(symbols[0], name, sizeof name) <= 0)
        return {};
    return QString::fromLatin1(name);
}

} // namespace

QString portalShortcutTrigger(const HotkeyCombo &combo)
{
    const std::optional<int> evdevCode = KeyCodeMapping::evdevFromKeyCode(combo.keyCode);
    const QString key = evdevCode ? keyName(*evdevCode) : QString();
    if (key.isEmpty())
        return {};
    QStringList parts;
    for (const ModifierWord &modifier : modifierWords) {
        if (combo.modifiers & modifier.flag)
            parts << QString::fromLatin1(modifier.word);
    }
    parts << key;
    return parts.join(QLatin1Char('+'));
}
