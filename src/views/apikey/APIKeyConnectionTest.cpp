#include "views/apikey/APIKeyConnectionTest.h"

#include "services/KeychainManager.h"
#include "services/OpenAIAPIService.h"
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
    if (m_previousKey == PreviousKey::restoreOnFailure)
        m_storedBefore = m_keychain.getAPIKey();
    QString storeProblem;
    if (!m_keychain.saveAPIKey(typedKey))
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
