#include "services/NetworkModule.h"

#include "models/BrimlarkError.h"
#include "services/NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>

NetworkModule &NetworkModule::shared()
{
    static NetworkModule module(
        ModuleLoader::locations(QCoreApplication::applicationDirPath(), QLatin1String(fileName)));
    return module;
}

NetworkModule::NetworkModule(QStringList candidates)
    : m_loader(std::move(candidates))
{ }

NetworkModule::~NetworkModule() = default;

NetworkAccess &NetworkModule::access()
{
    if (!m_access) {
        using Factory = NetworkAccess *(*)();
        try {
            const auto factory =
                reinterpret_cast<Factory>(m_loader.entryPoint(NetworkAccess::factoryName));
            m_access.reset(factory());
        } catch (const ModuleLoader::Failure &failure) {
            throw BrimlarkError::networkError(
                QStringLiteral("the network module %1 could not be loaded: %2.")
                    .arg(QDir::toNativeSeparators(failure.path), failure.reason));
        }
    }
    return *m_access;
}
