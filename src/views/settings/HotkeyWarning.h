#pragma once

#include "models/CustomAction.h"

#include <QCoreApplication>
#include <QString>
#include <QUuid>

class CustomActionManager;
class HotkeyManager;

// Why a hotkey may not do what the user expects: another action already uses it (only the one
// listed first runs), or another application holds it system-wide (it never reaches us).
class HotkeyWarning
{
    Q_DECLARE_TR_FUNCTIONS(HotkeyWarning)

public:
    HotkeyWarning(const CustomActionManager &actions, HotkeyManager &hotkeys);

    // The warning for `combo` given to the action `editedID` (null for a new action), or an
    // empty text when there is nothing to say.
    QString warningFor(const HotkeyCombo &combo, const QUuid &editedID) const;

private:
    const CustomActionManager &m_actions;
    HotkeyManager &m_hotkeys;
};
