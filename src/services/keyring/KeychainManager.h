#pragma once

#include "models/BrimlarkError.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

// Keeps the API key as one item in the freedesktop Secret Service, through QtKeychain's
// asynchronous jobs. Every call returns at once and never throws; its answer comes later to
// its callback, on the main thread, queued (never inside the call), and only while `context`
// is alive (a null context: always). Each keyring job waits at most `timeout` for the service,
// and so does each call of the short D-Bus diagnosis after it: a service that never answers
// costs a bounded time and never blocks the event loop. A job that answers late deletes itself
// and its result goes nowhere. Main thread only. The manager may be destroyed while its calls
// are under way: they hold nothing of it.
class KeychainManager
{
public:
    static constexpr auto defaultService = "org.brimlark.Brimlark";
    static constexpr auto apiKeyAccount = "openai-api-key";
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(5);
    // The longest key that is stored, in bytes of UTF-8.
    static constexpr qsizetype maximumKeyBytes = 4096;

    explicit KeychainManager(const QString &service = QString::fromLatin1(defaultService),
                             std::chrono::milliseconds timeout = defaultTimeout);

    // Why a call could not use the keyring; none when the keyring answered.
    enum class Problem {
        none,
        noSecretService,
        keyringLocked,
        noAnswer,
        failed,
        // The key was refused before the keyring was asked: longer than maximumKeyBytes, or
        // with characters that cannot be stored as text (no UTF-8 form, NUL).
        unstorableKey,
    };

    struct APIKeyRead
    {
        std::optional<QString> key;
        // Why no key could be read although one may be stored (the keyring is locked, no
        // Secret Service runs, it did not answer, the stored item is not text), and what to do
        // about it; empty when the store answered, with or without a key.
        QString problem;
        Problem cause = Problem::none;

        // What a run that needs the key fails with when this read found none.
        BrimlarkError missingKeyError() const;
    };
    struct KeyPresence
    {
        bool hasKey = false;
        Problem problem = Problem::none;
    };
    struct StoreResult
    {
        bool succeeded = false;
        Problem problem = Problem::none;
    };

    using ReadHandler = std::function<void(const APIKeyRead &)>;
    using PresenceHandler = std::function<void(const KeyPresence &)>;
    using StoreHandler = std::function<void(const StoreResult &)>;

    // The stored key, or why the store could not tell: for messages to the user, who should
    // not be told to set up a key that is there but locked away. No key when there is no item
    // or its data is not valid UTF-8 (then with a problem).
    void readAPIKey(QObject *context, ReadHandler done) const;
    // Whether a key is stored, for checkmarks and the first-launch check: asked without
    // reading the secret where the Secret Service can tell, so that neither the secret nor the
    // keyring client library is needed for it.
    void hasAPIKey(QObject *context, PresenceHandler done) const;
    // Replaces the stored key by `key`, stored as text, its UTF-8 bytes exactly (no trimming).
    // A key longer than maximumKeyBytes, or that cannot be stored as text, is refused
    // (unstorableKey) and the store is left alone. Items of earlier versions (binary data) are
    // still read, and replaced by a text item here.
    void saveAPIKey(const QString &key, QObject *context, StoreHandler done) const;
    // Succeeds when no item is left afterwards (deleted, or there was none).
    void deleteAPIKey(QObject *context, StoreHandler done) const;

    // The size of `key` as the store would keep it, in bytes of UTF-8; none when it cannot be
    // stored as text (a lone surrogate, a NUL character).
    static std::optional<qsizetype> storedSize(const QString &key);

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};
