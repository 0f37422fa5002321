#pragma once

#include "platform/DesktopWindows.h"

class X11Connection;

// EWMH: a compositing manager owns the _NET_WM_CM_Sn selection; a window on every desktop has
// _NET_WM_DESKTOP 0xFFFFFFFF and the sticky state, both asked of the window manager, which is
// also asked for the states that keep a window out of taskbars and pagers.
class X11DesktopWindows : public DesktopWindows
{
public:
    explicit X11DesktopWindows(X11Connection &connection);

    bool isCompositing() const override;
    void showOnAllWorkspaces(QWindow &window) override;
    void keepOutOfTaskbar(QWindow &window) override;

private:
    void sendToWindowManager(unsigned window, const char *messageType, const unsigned (&data)[3]);

    X11Connection &m_connection;
};
