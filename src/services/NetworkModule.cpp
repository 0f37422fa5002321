#include "services/NetworkModule.h"

#include "models/BrimlarkError.h"
#include "services/NetworkAccess.h"
#include "utilities/RunTimeModule.h"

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
            throw BrimlarkError::networkError(entry.failure(QStringLiteral("network module"))
                                              + u'.');
        m_access.reset(reinterpret_cast<NetworkAccess *(*)()>(entry.function)());
    }
    return *m_access;
}
