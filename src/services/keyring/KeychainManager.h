#pragma once

#include "models/BrimlarkError.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace QKeychain {
class Job;
}

// Keeps the API key as one item in the freedesktop Secret Service, through QtKeychain. The
// calls are synchronous for the caller and never throw; each waits at most `timeout` for the
// service. Main thread only: the wait runs a local event loop.
class KeychainManager
{
public:
    static constexpr auto defaultService = "org.brimlark.Brimlark";
    static constexpr auto apiKeyAccount = "openai-api-key";
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(5);

    explicit KeychainManager(const QString &service = QString::fromLatin1(defaultService),
                             std::chrono::milliseconds timeout = defaultTimeout);

    QString service() const { return m_service; }

    struct APIKeyRead
    {
        std::optional<QString> key;
        // Why no key could be read although one may be stored (the keyring is locked, no
        // Secret Service runs, it did not answer), and what to do about it; empty when the
        // store answered, with or without a key.
        QString problem;

        // What a run that needs the key fails with when this read found none.
        BrimlarkError missingKeyError() const;
    };

    // The stored key; none when there is no item, its data is not valid UTF-8, or the Secret
    // Service cannot be reached.
    std::optional<QString> getAPIKey() const;
    // Whether a key is stored, for checkmarks and the first-launch check: asked without
    // reading the secret where the Secret Service can tell, so that neither the secret nor the
    // keyring client library is needed for it.
    bool hasAPIKey() const;
    // The stored key, or why the store could not tell: for messages to the user, who should
    // not be told to set up a key that is there but locked away.
    APIKeyRead readAPIKey() const;
    // Replaces the stored key by `key`, stored as its UTF-8 bytes exactly (no trimming).
    bool saveAPIKey(const QString &key) const;
    // True when no item is left afterwards (deleted, or there was none).
    bool deleteAPIKey() const;

    // Why the last call could not use the keyring; none after a call that could.
    enum class Problem { none, noSecretService, keyringLocked, noAnswer, failed };
    Problem lastProblem() const { return m_lastProblem; }

private:
    enum class Outcome { success, notFound, failed, noAnswer };
    struct JobResult
    {
        Outcome outcome = Outcome::failed;
        QByteArray data;
        QString errorText;
    };

    JobResult run(QKeychain::Job *job) const;
    JobResult readKey() const;
    // Asks the Secret Service itself, since QtKeychain reports a locked keyring as a missing
    // item and a missing service only in its error text.
    Problem diagnose(const JobResult &result) const;

    QString m_service;
    std::chrono::milliseconds m_timeout;
    mutable Problem m_lastProblem = Problem::none;
};
