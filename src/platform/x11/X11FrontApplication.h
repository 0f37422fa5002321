#pragma once

#include "platform/FrontApplication.h"

#include <xcb/xcb.h>

class X11Connection;

// The focused client window (the window with WM_CLASS at or above the input focus).
class X11FrontApplication : public FrontApplication
{
public:
    explicit X11FrontApplication(X11Connection &connection);

    QStringList windowClass() const override;
    bool ownsSelection(SystemClipboard::Selection selection) const override;

private:
    xcb_window_t focusedClientWindow() const;
    // The nearest window at or above `window` that has a WM_CLASS, or XCB_NONE.
    xcb_window_t clientWindowOf(xcb_window_t window) const;
    QStringList windowClassOf(xcb_window_t window) const;

    X11Connection &m_connection;
};
