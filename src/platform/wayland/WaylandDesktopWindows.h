#pragma once

#include "platform/DesktopWindows.h"

// Wayland compositors draw every window composited and keep workspaces to themselves; what a
// client can ask for is that its floating window floats.
class WaylandDesktopWindows : public DesktopWindows
{
public:
    bool isCompositing() const override { return true; }
    // Tiling compositors (sway, Hyprland) float a window whose size is fixed when it maps, and
    // centre it on the active output, instead of tiling it beside the user's windows. The
    // window's own size limits come back once it is on screen.
    void showOnAllWorkspaces(QWindow &window) override;
    // No Wayland protocol lets a client keep a toplevel out of the compositor's lists.
    void keepOutOfTaskbar(QWindow &) override { }
};
