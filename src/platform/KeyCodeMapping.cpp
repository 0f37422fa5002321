#include "platform/KeyCodeMapping.h"

#include "models/HotkeyCombo.h"

namespace KeyCodeMapping {

std::optional<quint16> keyCodeFromEvdev(int evdevCode)
{
    for (const NamedKey &key : namedKeys) {
        if (key.evdevCode == evdevCode)
            return key.keyCode;
    }
    return std::nullopt;
}

std::optional<int> evdevFromKeyCode(quint16 keyCode)
{
    const NamedKey *key = findNamedKey(keyCode);
    return key ? std::optional<int>(key->evdevCode) : std::nullopt;
}

quint16 keyCodeFromQtKey(int qtKey)
{
    for (const NamedKey &key : namedKeys) {
        if (key.qtKey == qtKey && key.qtKey != Qt::Key_unknown)
            return key.keyCode;
    }
    return KeyCode::unknown;
}

} // namespace KeyCodeMapping
