#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/SecretServiceControl.h"
#include "support/SyncKeychain.h"
#include "views/apikey/APIKeyConnectionTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// A key is stored, then the keyring is locked (as at screen lock on some desktops): reading
// finds nothing, but the user must hear that the keyring is locked, not that no key is set up.
TEST(KeychainWithLockedKeyring, SaysTheKeyringIsLockedNotThatNoKeyIsSet)
{
    KeychainManager keychain;
    ASSERT_TRUE(SyncKeychain::save("sk-locked-away", keychain));
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());

    // As a read finds nothing behind the lock, the key counts as missing, for the same reason.
    const KeychainManager::KeyPresence presence = SyncKeychain::presence(keychain);
    EXPECT_FALSE(presence.hasKey);
    EXPECT_EQ(presence.problem, KeychainManager::Problem::keyringLocked);
    const KeychainManager::APIKeyRead read = SyncKeychain::read(keychain);
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_EQ(read.cause, KeychainManager::Problem::keyringLocked);
    EXPECT_TRUE(read.problem.startsWith("The system keyring is locked"))
        << read.problem.toStdString();
    EXPECT_FALSE(read.problem.contains("sk-locked-away"));
    // Nor is the key reported removed behind the lock, where the store cannot tell.
    EXPECT_EQ(SyncKeychain::removeResult(keychain).problem,
              KeychainManager::Problem::keyringLocked);

    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    const KeychainManager::APIKeyRead unlocked = SyncKeychain::read(keychain);
    EXPECT_EQ(unlocked.key, std::optional<QString>("sk-locked-away"));
    EXPECT_EQ(unlocked.problem, QString());
    EXPECT_TRUE(SyncKeychain::has(keychain));
    // Without a key the store answers plainly: nothing stored is no problem of the store.
    ASSERT_TRUE(SyncKeychain::remove(keychain));
    EXPECT_EQ(SyncKeychain::read(keychain).key, std::nullopt);
    EXPECT_EQ(SyncKeychain::read(keychain).problem, QString());
}

// The settings sheet puts the previous key back after a failed test. A key it could not read
// must not be replaced or deleted by that round trip.
TEST(KeychainWithLockedKeyring, AConnectionTestLeavesAKeyItCannotReadAlone)
{
    KeychainManager keychain;
    ASSERT_TRUE(SyncKeychain::save("sk-locked-away", keychain));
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
    EXPECT_EQ(SyncKeychain::read(keychain).key, std::optional<QString>("sk-locked-away"));
}
