#include "views/apikey/KeyringProblemText.h"

#include <QCoreApplication>

QString keyringProblemText(KeychainManager::Problem problem)
{
    switch (problem) {
    case KeychainManager::Problem::none:
        return {};
    case KeychainManager::Problem::noSecretService:
        return QCoreApplication::translate(
            "KeyringProblemText",
            "No Secret Service is running, so the key cannot be stored. Start "
            "gnome-keyring or KWallet and try again.");
    case KeychainManager::Problem::keyringLocked:
        return QCoreApplication::translate(
            "KeyringProblemText", "The system keyring is locked. Unlock it and try again.");
    case KeychainManager::Problem::noAnswer:
        return QCoreApplication::translate("KeyringProblemText",
                                           "The system keyring did not answer. Try again.");
    case KeychainManager::Problem::failed:
        return QCoreApplication::translate("KeyringProblemText",
                                           "The system keyring refused to store the key.");
    case KeychainManager::Problem::unstorableKey:
        return QCoreApplication::translate(
                   "KeyringProblemText",
                   "This key cannot be stored: it is longer than %1 bytes or holds "
                   "characters that cannot be stored as text.")
            .arg(KeychainManager::maximumKeyBytes);
    }
    return {};
}

QString unstorableKeyText(const QString &key)
{
    const std::optional<qsizetype> size = KeychainManager::storedSize(key);
    if (!size)
        return QCoreApplication::translate(
            "KeyringProblemText",
            "This key holds characters that cannot be stored. Type or paste "
            "it again.");
    if (*size > KeychainManager::maximumKeyBytes)
        return QCoreApplication::translate(
                   "KeyringProblemText",
                   "This key is too long to store: %1 bytes, where an API key has at "
                   "most %2. Check that only the key was pasted.")
            .arg(*size)
            .arg(KeychainManager::maximumKeyBytes);
    return {};
}
