#pragma once

#include <QString>

#include <memory>

class InputAccess;
class DesktopWindows;
class EventMonitors;
class FrontApplication;
class HotkeyGrabs;
class SystemClipboard;
class PointerPosition;
class ScreenCapture;
class SyntheticKeyboard;
class WindowActivation;

// The platform services of one backend. The backend is picked once, at run time.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;

    virtual QString backendName() const = 0;
    virtual InputAccess &inputAccess() = 0;
    virtual DesktopWindows &desktopWindows() = 0;
    virtual EventMonitors &eventMonitors() = 0;
    virtual FrontApplication &frontApplication() = 0;
    virtual HotkeyGrabs &hotkeyGrabs() = 0;
    virtual SystemClipboard &systemClipboard() = 0;
    virtual PointerPosition &pointerPosition() = 0;
    virtual ScreenCapture &screenCapture() = 0;
    virtual SyntheticKeyboard &syntheticKeyboard() = 0;
    virtual WindowActivation &windowActivation() = 0;

    // In a Wayland session the Wayland backend when its module loads and its compositor
    // answers; else X11 when Qt runs on an X display that has what the backend needs; otherwise
    // the null backend.
    // BRIMLARK_PLATFORM=wayland, =x11 or =null forces one (wayland and x11 still fall back to
    // null when their display is not there). Needs a QGuiApplication.
    static std::unique_ptr<PlatformServices> create();
    // Whether the desktop session is a Wayland one (WAYLAND_DISPLAY or XDG_SESSION_TYPE).
    static bool isWaylandSession();
};
