#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/StandInTest.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/apikey/FirstLaunchAPIKeyView.h"
#include "views/apikey/TestResultRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace StandInScript;

// Both API key dialogs against a real keyring and the HTTPS stand-in of the service.
class APIKeyDialogsTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        if (HasFatalFailure())
            return;
        InMemoryPreferencesStore preferences;
        preferences.setStringValue("apiBaseURL", s_server->baseURL().toString());
        preferences.setStringValue("caCertificates", s_server->caCertificatesPath());
        m_service = std::make_unique<OpenAIAPIService>(
            OpenAIEndpointConfiguration::fromPreferences(preferences), m_keychain);
        ASSERT_TRUE(m_keychain.deleteAPIKey());
    }

    // The Authorization header of the last request the stand-in received.
    static QString lastAuthorization()
    {
        const QJsonArray requests = s_server->requests();
        return requests.isEmpty() ? QString()
                                  : requests.last()["headers"]["authorization"].toString();
    }

    static void type(APIKeyField *field, const QString &text)
    {
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    }

    static bool waitForResult(const APIKeyForm &form)
    {
        return QTest::qWaitFor([&] { return !form.isTesting(); }, 15000);
    }

    KeychainManager m_keychain;
    std::unique_ptr<OpenAIAPIService> m_service;
};

TEST_F(APIKeyDialogsTest, TheSheetShowsTheStoredKeyMaskedAndItsButtonsFollowTheField)
{
    {
        APIKeyInputView sheet(m_keychain, *m_service);
        EXPECT_EQ(sheet.form()->keyField()->text(), QString());
        EXPECT_FALSE(sheet.form()->testButton()->isEnabled());
        EXPECT_FALSE(sheet.saveButton()->isEnabled());
        EXPECT_TRUE(sheet.removeButton()->isHidden());
        // Blanks are a key like any other.
        type(sheet.form()->keyField(), QStringLiteral("   "));
        EXPECT_TRUE(sheet.form()->testButton()->isEnabled());
        EXPECT_TRUE(sheet.saveButton()->isEnabled());
    }
    ASSERT_TRUE(m_keychain.saveAPIKey(QStringLiteral("sk-stored")));
    APIKeyInputView sheet(m_keychain, *m_service);
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-stored"));
    EXPECT_EQ(sheet.form()->keyField()->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet.removeButton()->isHidden());
    EXPECT_EQ(sheet.form()->keyField()->showHideButton()->toolTip(),
              QStringLiteral("Show API Key"));
    sheet.form()->keyField()->showHideButton()->click();
    EXPECT_EQ(sheet.form()->keyField()->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-stored"));
    EXPECT_EQ(sheet.form()->keyField()->showHideButton()->toolTip(),
              QStringLiteral("Hide API Key"));
}

TEST_F(APIKeyDialogsTest, TheSheetPutsThePreviousKeyBackAfterATestThatDoesNotSucceed)
{
    struct Case
    {
        const char *name;
        std::optional<QString> previous;
        QJsonObject answer;
        QString shown;
    };
    const QList<Case> cases {
        { "rejected, key before", QStringLiteral("sk-old"), json(401, "{}"),
          QStringLiteral("Connection failed") },
        { "rejected, no key before", std::nullopt, json(401, "{}"),
          QStringLiteral("Connection failed") },
        { "cut connection",
          QStringLiteral("sk-old"),
          { { "status", 0 }, { "steps", QJsonArray {} } },
          QString() },
    };
    for (const Case &c : cases) {
        if (c.previous)
            ASSERT_TRUE(m_keychain.saveAPIKey(*c.previous));
        else
            ASSERT_TRUE(m_keychain.deleteAPIKey());
        s_server->enqueue(c.answer);
        APIKeyInputView sheet(m_keychain, *m_service);
        type(sheet.form()->keyField(), QStringLiteral("sk-typed"));
        sheet.form()->testButton()->click();
        EXPECT_TRUE(sheet.form()->isTesting()) << c.name;
        EXPECT_FALSE(sheet.form()->testButton()->isEnabled()) << c.name;
        ASSERT_TRUE(waitForResult(*sheet.form())) << c.name;

        EXPECT_EQ(lastAuthorization(), QStringLiteral("Bearer sk-typed")) << c.name;
        ASSERT_TRUE(sheet.form()->resultRow()->result().has_value()) << c.name;
        EXPECT_EQ(sheet.form()->resultRow()->result()->kind, TestResult::Kind::failure) << c.name;
        if (!c.shown.isEmpty())
            EXPECT_EQ(sheet.form()->resultRow()->text(), c.shown) << c.name;
        else
            EXPECT_FALSE(sheet.form()->resultRow()->text().isEmpty()) << c.name;
        EXPECT_EQ(m_keychain.getAPIKey(), c.previous) << c.name;
        EXPECT_TRUE(sheet.form()->testButton()->isEnabled()) << c.name;
    }

    // Saving afterwards stores what was typed and closes the sheet.
    APIKeyInputView sheet(m_keychain, *m_service);
    type(sheet.form()->keyField(), QStringLiteral("sk-typed"));
    sheet.saveButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(m_keychain.getAPIKey(), QStringLiteral("sk-typed"));
}

TEST_F(APIKeyDialogsTest, AnAcceptedKeyStaysStoredEvenAfterCancel)
{
    ASSERT_TRUE(m_keychain.saveAPIKey(QStringLiteral("sk-old")));
    s_server->enqueue(json(200, R"({"choices":[]})"));
    APIKeyInputView sheet(m_keychain, *m_service);
    type(sheet.form()->keyField(), QStringLiteral("sk-good"));
    sheet.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*sheet.form()));
    EXPECT_EQ(sheet.form()->resultRow()->text(), QStringLiteral("Connection successful!"));
    sheet.cancelButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(m_keychain.getAPIKey(), QStringLiteral("sk-good"));
}

TEST_F(APIKeyDialogsTest, RemoveKeyEmptiesTheFieldHidesTheResultAndItself)
{
    ASSERT_TRUE(m_keychain.saveAPIKey(QStringLiteral("sk-old")));
    s_server->enqueue(json(200, R"({"choices":[]})"));
    APIKeyInputView sheet(m_keychain, *m_service);
    sheet.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*sheet.form()));
    ASSERT_FALSE(sheet.form()->resultRow()->isHidden());

    sheet.removeButton()->click();
    EXPECT_EQ(m_keychain.getAPIKey(), std::nullopt);
    EXPECT_EQ(sheet.form()->keyField()->text(), QString());
    EXPECT_TRUE(sheet.form()->resultRow()->isHidden());
    EXPECT_TRUE(sheet.removeButton()->isHidden());
    EXPECT_EQ(sheet.result(), 0) << "the sheet stays open";
}

TEST_F(APIKeyDialogsTest, TheWelcomeFormKeepsTheTypedKeyWhateverTheTestSays)
{
    bool presented = true;
    FirstLaunchAPIKeyView form(m_keychain, *m_service,
                               [&presented](bool isPresented) { presented = isPresented; });
    EXPECT_EQ(form.form()->keyField()->text(), QString());
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_EQ(form.form()->keyField()->showHideButton()->toolTip(), QString());

    s_server->enqueue(json(401, "{}"));
    type(form.form()->keyField(), QStringLiteral("sk-welcome"));
    form.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*form.form()));
    EXPECT_EQ(form.form()->resultRow()->text(), QStringLiteral("Connection failed"));
    EXPECT_EQ(m_keychain.getAPIKey(), QStringLiteral("sk-welcome"));
    EXPECT_TRUE(presented);

    form.saveButton()->click();
    EXPECT_FALSE(presented);
    EXPECT_EQ(m_keychain.getAPIKey(), QStringLiteral("sk-welcome"));
}

} // namespace
