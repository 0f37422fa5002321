#pragma once

#include "services/keyring/KeychainManager.h"

#include <QString>

// The sentence shown under the key field when the keyring could not be used; empty for none.
QString keyringProblemText(KeychainManager::Problem problem);

// The sentence shown under the key field for a typed key that the store would refuse (longer
// than KeychainManager::maximumKeyBytes of UTF-8, or without a UTF-8 form); empty for a key it
// takes.
QString unstorableKeyText(const QString &key);
