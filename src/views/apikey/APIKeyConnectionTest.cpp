#include "views/apikey/APIKeyConnectionTest.h"

#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "views/apikey/KeyringProblemText.h"

APIKeyConnectionTest::APIKeyConnectionTest(KeychainManager &keychain, OpenAIAPIService &service,
                                           PreviousKey previousKey)
    : QObject(&service)
    , m_keychain(keychain)
    , m_service(service)
    , m_previousKey(previousKey)
{ }

void APIKeyConnectionTest::start(const QString &typedKey)
{
    QString storeProblem;
    if (m_previousKey == PreviousKey::restoreOnFailure) {
        const KeychainManager::APIKeyRead previous = m_keychain.readAPIKey();
        // A key that cannot be read cannot be put back: leave it alone rather than replace it.
        if (!previous.problem.isEmpty()) {
            m_previousKey = PreviousKey::keep;
            storeProblem = previous.problem;
        }
        m_storedBefore = previous.key;
    }
    if (storeProblem.isEmpty() && !m_keychain.saveAPIKey(typedKey))
        storeProblem = keyringProblemText(m_keychain.lastProblem());
    m_service.testConnection(
        CancellationToken(), [this, storeProblem](bool accepted, std::exception_ptr error) {
            const TestResult result = TestResult::fromConnectionTest(accepted, error);
            if (result.kind == TestResult::Kind::failure)
                restore();
            Q_EMIT finished(result, storeProblem);
            deleteLater();
        });
}

void APIKeyConnectionTest::restore()
{
    if (m_previousKey != PreviousKey::restoreOnFailure)
        return;
    if (m_storedBefore)
        m_keychain.saveAPIKey(*m_storedBefore);
    else
        m_keychain.deleteAPIKey();
}
