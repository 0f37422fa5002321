#pragma once

#include "platform/ScreenCapture.h"

class WaylandConnection;

// Screen images through the desktop's Screenshot portal, or wlroots' screencopy where the portal
// offers none, and fullscreen overlays in place of input grabs, which Wayland gives no client.
class WaylandScreenCapture : public ScreenCapture
{
public:
    explicit WaylandScreenCapture(WaylandConnection &connection);

    // Whether the portal offers screenshots (asked each time: it may start after us) or the
    // compositor screencopy.
    bool canCaptureScreen() override;
    void freezeScreens(FreezeDone done) override;
    // Fullscreen on the overlay's screen: the compositor puts it above the other windows.
    void showCovering(QWidget &overlay) override;
    // Asks for the keyboard focus, which compositors give a new fullscreen window (sway does);
    // the pointer needs no grab over a fullscreen overlay. True once the overlay is on screen.
    bool grabInput(QWindow &window) override;
    // The overlays close, and the compositor gives the focus back.
    void releaseInput() override { }

    // One image of the whole desktop cut into the screens' parts, in Qt's global layout.
    static QList<FrozenScreen> splitOntoScreens(const QImage &desktop,
                                                const QList<QRect> &screenGeometries);
    // Why the portal refused a screenshot, as far as the session tells: KDE's portal saves each
    // screenshot in the pictures folder and refuses when it cannot. `currentDesktops` is
    // XDG_CURRENT_DESKTOP's list.
    static QString refusalMessage(const QString &currentDesktops, const QString &picturesFolder);

private:
    static void freezeThroughPortal(FreezeDone done);
    void freezeThroughScreencopy(FreezeDone done);

    WaylandConnection &m_connection;
};
