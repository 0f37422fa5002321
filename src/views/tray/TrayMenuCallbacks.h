#pragma once

#include "models/CustomAction.h"

#include <functional>

// What the tray menu's entries ask of the application. An empty onManageActions greys out its
// entry (no actions settings window is available).
struct TrayMenuCallbacks
{
    std::function<void(const CustomAction &)> onAction;
    std::function<void()> onManageActions;
    std::function<void()> onSetAPIKey;
    std::function<void()> onAbout;
    std::function<void()> onQuit;
};
