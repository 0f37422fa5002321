#pragma once

#include "platform/WindowActivation.h"

#include <xcb/xcb.h>

class X11Connection;
class X11FrontApplication;

// Client windows (those with WM_CLASS), focused again through the window manager
// (_NET_ACTIVE_WINDOW), or directly where no window manager runs.
class X11WindowActivation : public WindowActivation
{
public:
    X11WindowActivation(X11Connection &connection, const X11FrontApplication &frontApplication);

    QString unavailableReason() const override { return {}; }
    std::optional<Window> focusedWindow() const override;
    bool isOpen(Window window) const override;
    bool hasFocus(Window window) const override;
    void activate(Window window) override;
    QStringList windowClass(Window window) const override;
    // The requestor is a window: the same client's if the server gave both from one id range.
    bool isRequestorOf(Window window, quint64 requestor) const override;

private:
    bool isSameClient(xcb_window_t a, xcb_window_t b) const;
    bool hasWindowManager() const;

    X11Connection &m_connection;
    const X11FrontApplication &m_frontApplication;
};
