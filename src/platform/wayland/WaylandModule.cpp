#include "platform/wayland/WaylandModule.h"

#include "platform/null/NullPlatformServices.h"
#include "platform/wayland/WaylandPlatformServices.h"
#include "utilities/Logging.h"
#include "utilities/RunTimeModule.h"

namespace {

using Factory = PlatformServices *(*)(PlatformServicesFactory createFallback);

Factory loadFactory()
{
    const RunTimeModule::EntryPoint entryPoint =
        RunTimeModule::load(RunTimeModule::locations(QLatin1String(WaylandModule::fileName)),
                            WaylandModule::entryPointName);
    if (!entryPoint.function) {
        qCWarning(lcPlatform, "%ls",
                  qUtf16Printable(entryPoint.failure(QStringLiteral("Wayland module"))));
    }
    return reinterpret_cast<Factory>(entryPoint.function);
}

} // namespace

namespace WaylandModule {

std::unique_ptr<PlatformServices> createPlatformServices()
{
    static const Factory factory = loadFactory();
    return std::unique_ptr<PlatformServices>(factory ? factory(&createNullPlatformServices)
                                                     : nullptr);
}

} // namespace WaylandModule
