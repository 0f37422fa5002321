#include "platform/PlatformServices.h"

#include "platform/null/NullPlatformServices.h"

#ifdef BRIMLARK_HAVE_X11_BACKEND
#include "platform/x11/X11PlatformServices.h"
#endif

#include <QCoreApplication>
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

namespace {

std::unique_ptr<PlatformServices> &sharedInstance()
{
    static std::unique_ptr<PlatformServices> instance;
    return instance;
}

} // namespace

PlatformServices &PlatformServices::shared()
{
    std::unique_ptr<PlatformServices> &instance = sharedInstance();
    if (!instance) {
        instance = create();
        // The X11 backend lives on Qt's connection, which closes with the application object.
        qAddPostRoutine([] { sharedInstance().reset(); });
    }
    return *instance;
}
