#include "platform/PlatformServices.h"

#include "platform/null/NullPlatformServices.h"

#ifdef BRIMLARK_HAVE_X11_BACKEND
#include "platform/x11/X11PlatformServices.h"
#endif

#include <QGuiApplication>

std::unique_ptr<PlatformServices> PlatformServices::create()
{
    const QByteArray forced = qgetenv("BRIMLARK_PLATFORM");
#ifdef BRIMLARK_HAVE_X11_BACKEND
    if (forced != "null" && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (std::unique_ptr<PlatformServices> x11 = createX11PlatformServices())
            return x11;
    }
#endif
    return createNullPlatformServices();
}

PlatformServices &PlatformServices::shared()
{
    static const std::unique_ptr<PlatformServices> instance = create();
    return *instance;
}
