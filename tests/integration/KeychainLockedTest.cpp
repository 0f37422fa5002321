#include "services/KeychainManager.h"
#include "support/QtPrinters.h"
#include "support/SecretServiceControl.h"

#include <gtest/gtest.h>

// A key is stored, then the keyring is locked (as at screen lock on some desktops): reading
// finds nothing, but the user must hear that the keyring is locked, not that no key is set up.
TEST(KeychainWithLockedKeyring, SaysTheKeyringIsLockedNotThatNoKeyIsSet)
{
    KeychainManager keychain;
    ASSERT_TRUE(keychain.saveAPIKey("sk-locked-away"));
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());

    const KeychainManager::APIKeyRead read = keychain.readAPIKey();
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_TRUE(read.problem.startsWith("The system keyring is locked"))
        << read.problem.toStdString();
    EXPECT_FALSE(read.problem.contains("sk-locked-away"));

    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    const KeychainManager::APIKeyRead unlocked = keychain.readAPIKey();
    EXPECT_EQ(unlocked.key, std::optional<QString>("sk-locked-away"));
    EXPECT_EQ(unlocked.problem, QString());
    // Without a key the store answers plainly: nothing stored is no problem of the store.
    ASSERT_TRUE(keychain.deleteAPIKey());
    EXPECT_EQ(keychain.readAPIKey().key, std::nullopt);
    EXPECT_EQ(keychain.readAPIKey().problem, QString());
}
