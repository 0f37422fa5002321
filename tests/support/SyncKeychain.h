#pragma once

#include "services/keyring/KeychainManager.h"

#include <QObject>
#include <QtTest/QTest>

#include <optional>

// The asynchronous key store, waited for: for tests that need a key stored (or none) before they
// start, or that read what the program left in the store. Each call runs the event loop
// (QTest::qWaitFor) until the store answers; the store's own timeouts bound the wait.
namespace SyncKeychain {

namespace detail {

// Well above the store's bounds (a job and its diagnosis, each within the store's timeout).
constexpr int waitMilliseconds = 60000;

template<typename Result, typename Call> std::optional<Result> wait(Call call)
{
    QObject context; // an answer after the wait goes nowhere
    std::optional<Result> answer;
    call(&context, [&answer](const Result &result) { answer = result; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, waitMilliseconds))
        return std::nullopt;
    return answer;
}

} // namespace detail

inline KeychainManager::APIKeyRead read(const KeychainManager &keychain = KeychainManager())
{
    return detail::wait<KeychainManager::APIKeyRead>(
               [&](QObject *context, auto done) { keychain.readAPIKey(context, done); })
        .value_or(KeychainManager::APIKeyRead {
            std::nullopt, QStringLiteral("the test stopped waiting for the keyring"),
            KeychainManager::Problem::noAnswer });
}

inline std::optional<QString> key(const KeychainManager &keychain = KeychainManager())
{
    return read(keychain).key;
}

inline KeychainManager::KeyPresence presence(const KeychainManager &keychain = KeychainManager())
{
    return detail::wait<KeychainManager::KeyPresence>(
               [&](QObject *context, auto done) { keychain.hasAPIKey(context, done); })
        .value_or(KeychainManager::KeyPresence { false, KeychainManager::Problem::noAnswer });
}

inline bool has(const KeychainManager &keychain = KeychainManager())
{
    return presence(keychain).hasKey;
}

inline KeychainManager::StoreResult saveResult(const QString &key,
                                               const KeychainManager &keychain = KeychainManager())
{
    return detail::wait<KeychainManager::StoreResult>(
               [&](QObject *context, auto done) { keychain.saveAPIKey(key, context, done); })
        .value_or(KeychainManager::StoreResult { false, KeychainManager::Problem::noAnswer });
}

inline bool save(const QString &key, const KeychainManager &keychain = KeychainManager())
{
    return saveResult(key, keychain).succeeded;
}

inline KeychainManager::StoreResult
removeResult(const KeychainManager &keychain = KeychainManager())
{
    return detail::wait<KeychainManager::StoreResult>(
               [&](QObject *context, auto done) { keychain.deleteAPIKey(context, done); })
        .value_or(KeychainManager::StoreResult { false, KeychainManager::Problem::noAnswer });
}

inline bool remove(const KeychainManager &keychain = KeychainManager())
{
    return removeResult(keychain).succeeded;
}

} // namespace SyncKeychain
