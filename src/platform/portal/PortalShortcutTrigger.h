#pragma once

#include "models/HotkeyCombo.h"

#include <QString>

// A combination in the shortcut syntax of the desktop portals ("CTRL+ALT+SHIFT+LOGO+" and an
// xkbcommon key name, e.g. "ALT+SHIFT+e"), for the key at the combination's position on the
// default layout; empty for a key without a name there.
QString portalShortcutTrigger(const HotkeyCombo &combo);
