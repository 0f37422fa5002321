#pragma once

class QWindow;

// What the window manager and compositor of the desktop offer our floating windows.
class DesktopWindows
{
public:
    virtual ~DesktopWindows() = default;

    // Whether a compositing manager draws translucent windows (and so their shadows).
    virtual bool isCompositing() const = 0;
    // Keeps a shown window on every workspace (virtual desktop).
    virtual void showOnAllWorkspaces(QWindow &window) = 0;
    // Leaves a shown window out of taskbars and pagers: it belongs to the tray icon, not to the
    // windows the user switches between.
    virtual void keepOutOfTaskbar(QWindow &window) = 0;
};
