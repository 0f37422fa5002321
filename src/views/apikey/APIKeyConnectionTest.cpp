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
    if (m_previousKey != PreviousKey::restoreOnFailure)
        return store(typedKey);
    m_keychain.readAPIKey(this, [this, typedKey](const KeychainManager::APIKeyRead &previous) {
        // A key that cannot be read cannot be put back: leave it alone rather than replace it.
        if (!previous.problem.isEmpty()) {
            m_previousKey = PreviousKey::keep;
            m_storeProblem = previous.problem;
            return test();
        }
        m_storedBefore = previous.key;
        store(typedKey);
    });
}

void APIKeyConnectionTest::store(const QString &typedKey)
{
    m_keychain.saveAPIKey(typedKey, this, [this](const KeychainManager::StoreResult &saved) {
        if (!saved.succeeded)
            m_storeProblem = keyringProblemText(saved.problem);
        test();
    });
}

void APIKeyConnectionTest::test()
{
    m_service.testConnection(CancellationToken(), [this](bool accepted, std::exception_ptr error) {
        const TestResult result =
            TestResult::fromConnectionTest(accepted, error, TestResult::NewKeyHint::leftOut);
        if (result.kind == TestResult::Kind::failure)
            return restoreThenReport(result);
        report(result);
    });
}

void APIKeyConnectionTest::restoreThenReport(const TestResult &result)
{
    if (m_previousKey != PreviousKey::restoreOnFailure)
        return report(result);
    const auto reportAfter = [this, result](const KeychainManager::StoreResult &) {
        report(result);
    };
    if (m_storedBefore)
        m_keychain.saveAPIKey(*m_storedBefore, this, reportAfter);
    else
        m_keychain.deleteAPIKey(this, reportAfter);
}

void APIKeyConnectionTest::report(const TestResult &result)
{
    Q_EMIT finished(result, m_storeProblem);
    deleteLater();
}
