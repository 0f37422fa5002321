#include "services/NetworkModule.h"

#include "models/BrimlarkError.h"
#include "services/NetworkAccess.h"
#include "utilities/RunTimeModule.h"

#include <QDir>

NetworkModule &NetworkModule::shared()
{
    static NetworkModule module(RunTimeModule::locations(QLatin1String(fileName)));
    return module;
}

NetworkModule::NetworkModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{ }

NetworkModule::~NetworkModule() = default;

NetworkAccess &NetworkModule::access()
{
    if (!m_access) {
        const RunTimeModule::EntryPoint entry =
            RunTimeModule::load(m_candidates, NetworkAccess::factoryName);
        if (!entry.function)
            throw BrimlarkError::networkError(
                QStringLiteral("the network module %1 could not be loaded: %2.")
                    .arg(QDir::toNativeSeparators(entry.path), entry.error));
        m_access.reset(reinterpret_cast<NetworkAccess *(*)()>(entry.function)());
    }
    return *m_access;
}
