#pragma once

#include "models/CustomAction.h"

#include <QList>
#include <QString>

// The commands that run actions from the desktop's own shortcut settings, where the program
// cannot have global hotkeys of its own (most Wayland desktops).
namespace ActionCommands {

// `program --action NAME`, quoted for a shell (desktops run such commands through sh -c). The
// action's identifier stands in for a name that another action shares, ignoring case.
QString commandFor(const CustomAction &action, const QList<CustomAction> &actions,
                   const QString &program);
// How the program is named in such a command: "brimlark" when that is what PATH finds,
// otherwise the full path of the running binary.
QString programReference();
// Where in this desktop (an XDG_CURRENT_DESKTOP value) a command gets its keys, in one or two
// sentences.
QString bindingInstructions(const QString &currentDesktop);

} // namespace ActionCommands
