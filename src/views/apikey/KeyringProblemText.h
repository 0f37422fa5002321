#pragma once

#include "services/keyring/KeychainManager.h"

#include <QString>

// The sentence shown under the key field when the keyring could not be used; empty for none.
QString keyringProblemText(KeychainManager::Problem problem);
