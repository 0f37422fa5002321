#pragma once

#include "models/CustomAction.h"

#include <ostream>

// Readable failure messages for action records in GoogleTest assertions.
inline void PrintTo(const CustomAction &action, std::ostream *out)
{
    *out << "{" << qPrintable(action.id.toString(QUuid::WithoutBraces)) << ", \""
         << qPrintable(action.name) << "\", " << action.hotkey.keyCode << "/0x" << std::hex
         << action.hotkey.modifiers << std::dec << ", prompt of " << action.prompt.size()
         << " characters, " << qPrintable(CustomAction::rawValue(action.inputType))
         << (action.isDefault ? ", default" : "")
         << (action.replacesSelection ? ", replaces the selection}" : "}");
}
