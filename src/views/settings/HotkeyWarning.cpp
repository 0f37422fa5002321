#include "views/settings/HotkeyWarning.h"

#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"

HotkeyWarning::HotkeyWarning(const CustomActionManager &actions, HotkeyManager &hotkeys)
    : m_actions(actions)
    , m_hotkeys(hotkeys)
{ }

QString HotkeyWarning::warningFor(const HotkeyCombo &combo, const QUuid &editedID) const
{
    QList<CustomAction> others = m_actions.actions();
    others.removeIf([&](const CustomAction &action) { return action.id == editedID; });
    if (const std::optional<QUuid> id =
            HotkeyManager::matchingActionId(others, combo.keyCode, combo.modifiers)) {
        const auto other =
            std::find_if(others.cbegin(), others.cend(),
                         [&](const CustomAction &action) { return action.id == *id; });
        return tr("\"%1\" already uses %2: only the action listed first will run.")
            .arg(other->displayName(), combo.linuxDisplayString());
    }
    if (m_hotkeys.isHeldByAnotherApplication(combo)) {
        return tr("Another application already uses %1: this hotkey will not work "
                  "while it does.")
            .arg(combo.linuxDisplayString());
    }
    return {};
}
