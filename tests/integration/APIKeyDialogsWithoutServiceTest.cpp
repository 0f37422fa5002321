#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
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

    testing::internal::CaptureStdout();
    APIKeyInputView sheet(keychain, service);
    QTest::keyClicks(sheet.form()->keyField()->lineEdit(), QStringLiteral("sk-typed"));
    sheet.saveButton()->click();
    EXPECT_EQ(sheet.result(), 0) << "the sheet stays open";
    EXPECT_FALSE(sheet.form()->storeProblemLabel()->isHidden());
    EXPECT_EQ(sheet.form()->storeProblemLabel()->text(), expected);
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-typed"));

    bool presented = true;
    FirstLaunchAPIKeyView form(keychain, service,
                               [&](bool isPresented) { presented = isPresented; });
    QTest::keyClicks(form.form()->keyField()->lineEdit(), QStringLiteral("sk-typed"));
    form.saveButton()->click();
    EXPECT_TRUE(presented);
    EXPECT_EQ(form.form()->storeProblemLabel()->text(), expected);
    testing::internal::GetCapturedStdout();
}

} // namespace
