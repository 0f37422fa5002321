#include "platform/DisplayProbe.h"

#include <QByteArray>

#ifdef BRIMLARK_HAVE_X11_BACKEND
bool canConnectToX11Display(const QByteArray &name);
#endif

QString displayProblem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const bool hasWayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {}; // a platform chosen on purpose (offscreen, wayland) speaks for itself
    if (display.isEmpty()) {
        if (hasWayland && platform.isEmpty())
            return {};
        return QStringLiteral("no graphical display (DISPLAY is not set); start Brimlark in a "
                              "desktop session.");
    }
#ifdef BRIMLARK_HAVE_X11_BACKEND
    if (!canConnectToX11Display(display) && !(hasWayland && platform.isEmpty())) {
        return QStringLiteral("cannot connect to the X display %1; start Brimlark in a desktop "
                              "session.")
            .arg(QString::fromLocal8Bit(display));
    }
#endif
    return {};
}
