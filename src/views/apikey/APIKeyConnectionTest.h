#pragma once

#include "views/apikey/TestResult.h"

#include <QObject>
#include <QString>

#include <optional>

class KeychainManager;
class OpenAIAPIService;

// One "Test Connection" of an API key dialog: stores the typed key (the service reads the key
// from the store), asks the service, and reports the outcome. With `restoreOnFailure` a test
// that does not succeed puts the previously stored key back (or none) before it reports. Every
// step is asynchronous. It lives on after the dialog closes and deletes itself when done, so
// its last step always runs.
class APIKeyConnectionTest : public QObject
{
    Q_OBJECT
public:
    enum class PreviousKey { keep, restoreOnFailure };

    APIKeyConnectionTest(KeychainManager &keychain, OpenAIAPIService &service,
                         PreviousKey previousKey);

    // Runs the test with `typedKey`; `finished` follows once, later, then the object is
    // deleted.
    void start(const QString &typedKey);

Q_SIGNALS:
    // `storeProblem`: set when the typed key could not be stored in the keyring.
    void finished(const TestResult &result, const QString &storeProblem);

private:
    void store(const QString &typedKey);
    void test();
    void restoreThenReport(const TestResult &result);
    void report(const TestResult &result);

    KeychainManager &m_keychain;
    OpenAIAPIService &m_service;
    PreviousKey m_previousKey;
    std::optional<QString> m_storedBefore;
    QString m_storeProblem;
};
