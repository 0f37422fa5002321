#include "services/KeyringModule.h"

#include "services/SecretSessionCipher.h"
#include "utilities/RunTimeModule.h"

#include <cstdio>

KeyringModule &KeyringModule::shared()
{
    static KeyringModule module(RunTimeModule::locations(QLatin1String(fileName)));
    return module;
}

KeyringModule::KeyringModule(QStringList candidates)
    : m_candidates(std::move(candidates))
{ }

std::unique_ptr<SecretSessionCipher> KeyringModule::createCipher()
{
    if (!m_factory) {
        const RunTimeModule::EntryPoint entry =
            RunTimeModule::load(m_candidates, SecretSessionCipher::factoryName);
        if (!entry.function) {
            if (!m_isReported) {
                m_isReported = true;
                std::printf("The API key is read through libsecret, since %s.\n",
                            entry.failure(QStringLiteral("keyring module")).toUtf8().constData());
                std::fflush(stdout);
            }
            return nullptr;
        }
        m_factory = reinterpret_cast<Factory>(entry.function);
    }
    return std::unique_ptr<SecretSessionCipher>(m_factory());
}
