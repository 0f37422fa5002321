#include "platform/PlatformServices.h"

#include "platform/null/NullPlatformServices.h"
#include "utilities/Logging.h"

#ifdef BRIMLARK_HAVE_X11_BACKEND
#include "platform/x11/X11PlatformServices.h"
#endif
#ifdef BRIMLARK_HAVE_WAYLAND_BACKEND
#include "platform/wayland/WaylandModule.h"
#endif

#include <QCoreApplication>
#include <QGuiApplication>

bool PlatformServices::isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

namespace {

std::unique_ptr<PlatformServices> createBackend()
{
    const QByteArray forced = qgetenv("BRIMLARK_PLATFORM");
    if (forced == "null")
        return createNullPlatformServices();
    // In a Wayland session the X11 backend would run on Xwayland, where its grabs see keys
    // only while an X11 window has the focus: the session's own protocols come first.
    const bool wantsWayland =
        forced == "wayland" || (forced != "x11" && PlatformServices::isWaylandSession());
#ifdef BRIMLARK_HAVE_WAYLAND_BACKEND
    if (wantsWayland) {
        if (std::unique_ptr<PlatformServices> wayland = WaylandModule::createPlatformServices())
            return wayland;
    }
#endif
#ifdef BRIMLARK_HAVE_X11_BACKEND
    if (forced != "wayland" && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (std::unique_ptr<PlatformServices> x11 = createX11PlatformServices()) {
            if (PlatformServices::isWaylandSession()) {
                qCWarning(lcPlatform).noquote()
                    << QStringLiteral("The X11 backend runs inside a Wayland session (on "
                                      "Xwayland): it copies the selection of X11 windows only, "
                                      "and text actions in Wayland windows fail.%1")
                           .arg(forced == "x11" ? QStringLiteral(" Unset BRIMLARK_PLATFORM to "
                                                                 "use the Wayland backend.")
                                                : QString());
            }
            return x11;
        }
    }
#endif
    Q_UNUSED(wantsWayland);
    return createNullPlatformServices();
}

} // namespace

std::unique_ptr<PlatformServices> PlatformServices::create()
{
    std::unique_ptr<PlatformServices> services = createBackend();
    qCDebug(lcPlatform, "Platform backend: %ls", qUtf16Printable(services->backendName()));
    return services;
}
