#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/SecretServiceControl.h"
#include "views/apikey/APIKeyConnectionTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// A key is stored, then the keyring is locked (as at screen lock on some desktops): reading
// finds nothing, but the user must hear that the keyring is locked, not that no key is set up.
TEST(KeychainWithLockedKeyring, SaysTheKeyringIsLockedNotThatNoKeyIsSet)
{
    KeychainManager keychain;
    ASSERT_TRUE(keychain.saveAPIKey("sk-locked-away"));
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());

    // As a read finds nothing behind the lock, the key counts as missing, for the same reason.
    EXPECT_FALSE(keychain.hasAPIKey());
    EXPECT_EQ(keychain.lastProblem(), KeychainManager::Problem::keyringLocked);
    const KeychainManager::APIKeyRead read = keychain.readAPIKey();
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_TRUE(read.problem.startsWith("The system keyring is locked"))
        << read.problem.toStdString();
    EXPECT_FALSE(read.problem.contains("sk-locked-away"));

    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    const KeychainManager::APIKeyRead unlocked = keychain.readAPIKey();
    EXPECT_EQ(unlocked.key, std::optional<QString>("sk-locked-away"));
    EXPECT_EQ(unlocked.problem, QString());
    EXPECT_TRUE(keychain.hasAPIKey());
    // Without a key the store answers plainly: nothing stored is no problem of the store.
    ASSERT_TRUE(keychain.deleteAPIKey());
    EXPECT_EQ(keychain.readAPIKey().key, std::nullopt);
    EXPECT_EQ(keychain.readAPIKey().problem, QString());
}

// The settings sheet puts the previous key back after a failed test. A key it could not read
// must not be replaced or deleted by that round trip.
TEST(KeychainWithLockedKeyring, AConnectionTestLeavesAKeyItCannotReadAlone)
{
    KeychainManager keychain;
    ASSERT_TRUE(keychain.saveAPIKey("sk-locked-away"));
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());

    InMemoryPreferencesStore preferences;
    OpenAIAPIService service(OpenAIEndpointConfiguration::fromPreferences(preferences), keychain);
    auto *test = new APIKeyConnectionTest(keychain, service,
                                          APIKeyConnectionTest::PreviousKey::restoreOnFailure);
    QSignalSpy finished(test, &APIKeyConnectionTest::finished);
    test->start("sk-typed-but-failing");
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.first().at(1).toString().startsWith("The system keyring is locked"));

    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    EXPECT_EQ(keychain.readAPIKey().key, std::optional<QString>("sk-locked-away"));
}
