#pragma once

#include "platform/FrontApplication.h"

#include <xcb/xcb.h>

class X11Connection;

// The focused client window (the window with WM_CLASS at or above the input focus).
class X11FrontApplication : public FrontApplication
{
public:
    enum class Reach {
        everyWindow,
        // Xwayland: the session's Wayland windows are out of reach.
        x11WindowsOnly,
    };

    X11FrontApplication(X11Connection &connection, Reach reach);

    QStringList windowClass() const override;
    // Any window of the focused window's X client counts: toolkits own selections with hidden
    // windows of their own, terminals with a child of their client window.
    bool ownsSelection(SystemClipboard::Selection selection) const override;
    bool reachesEveryWindow() const override { return m_reach == Reach::everyWindow; }

    // The client window (the one with WM_CLASS) at or above the input focus, or XCB_NONE.
    xcb_window_t focusedClientWindow() const;
    QStringList windowClassOf(xcb_window_t window) const;

private:
    // The nearest window at or above `window` that has a WM_CLASS, or XCB_NONE.
    xcb_window_t clientWindowOf(xcb_window_t window) const;

    X11Connection &m_connection;
    Reach m_reach;
};
