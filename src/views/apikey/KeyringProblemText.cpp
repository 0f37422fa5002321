#include "views/apikey/KeyringProblemText.h"

QString keyringProblemText(KeychainManager::Problem problem)
{
    switch (problem) {
    case KeychainManager::Problem::none:
        return {};
    case KeychainManager::Problem::noSecretService:
        return QStringLiteral("No Secret Service is running, so the key cannot be stored. Start "
                              "gnome-keyring or KWallet and try again.");
    case KeychainManager::Problem::keyringLocked:
        return QStringLiteral("The system keyring is locked. Unlock it and try again.");
    case KeychainManager::Problem::noAnswer:
        return QStringLiteral("The system keyring did not answer. Try again.");
    case KeychainManager::Problem::failed:
        return QStringLiteral("The system keyring refused to store the key.");
    }
    return {};
}
