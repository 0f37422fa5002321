#include "network/OpenAIAPIService.h"
#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/apikey/FirstLaunchAPIKeyView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A session bus without any Secret Service: both dialogs say so under the field instead of
// failing silently, and keep the typed key in the field.
TEST(APIKeyDialogsWithoutService, SavingSaysThatNoSecretServiceRuns)
{
    KeychainManager keychain;
    OpenAIAPIService service(OpenAIEndpointConfiguration {}, keychain);
    const QString expected = QStringLiteral(
        "No Secret Service is running, so the key cannot be stored. Start gnome-keyring or "
        "KWallet and try again.");

    APIKeyInputView sheet(keychain, service);
    // Opening the sheet already says that the key cannot be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.hasReadStoredKey(); }, 15000));
    EXPECT_TRUE(sheet.form()->storeProblemLabel()->text().startsWith(
        "No Secret Service is running, so Brimlark cannot read your API key."))
        << sheet.form()->storeProblemLabel()->text().toStdString();
    QTest::keyClicks(sheet.form()->keyField()->lineEdit(), QStringLiteral("sk-typed"));
    sheet.saveButton()->click();
    EXPECT_FALSE(sheet.saveButton()->isEnabled()) << "while the keyring is asked";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.form()->isBusy(); }, 15000));
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    EXPECT_EQ(sheet.result(), 0) << "the sheet stays open";
    EXPECT_FALSE(sheet.form()->storeProblemLabel()->isHidden());
    EXPECT_EQ(sheet.form()->storeProblemLabel()->text(), expected);
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-typed"));

    XdgAutostartLoginItem loginItem(QCoreApplication::applicationFilePath());
    InMemoryPreferencesStore preferences;
    LaunchAtLoginManager launchAtLogin(loginItem, preferences);
    bool presented = true;
    FirstLaunchAPIKeyView form({ keychain, service, launchAtLogin },
                               [&](bool isPresented) { presented = isPresented; });
    QTest::keyClicks(form.form()->keyField()->lineEdit(), QStringLiteral("sk-typed"));
    form.saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.form()->isBusy(); }, 15000));
    EXPECT_TRUE(presented);
    EXPECT_EQ(form.form()->storeProblemLabel()->text(), expected);
}

} // namespace
