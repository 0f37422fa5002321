#pragma once

#include "platform/ScreenCapture.h"

#include <xcb/xcb.h>

class X11Connection;

// Screen images through Qt's X connection (GetImage of the root window per screen) and active
// keyboard and pointer grabs.
class X11ScreenCapture : public ScreenCapture
{
public:
    explicit X11ScreenCapture(X11Connection &connection);

    // X11 has no permission for reading the screen; a one-pixel read tells whether it works.
    bool canCaptureScreen() override;
    void freezeScreens(FreezeDone done) override;
    // The overlay bypasses the window manager: its geometry is where it goes.
    void showCovering(QWidget &overlay) override;
    bool grabInput(QWindow &window) override;
    void releaseInput() override;

private:
    X11Connection &m_connection;
    bool m_isGrabbing = false;
    xcb_window_t m_focusBeforeGrab = XCB_NONE;
};
