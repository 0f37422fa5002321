#include "network/OpenAIAPIService.h"
#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "services/keyring/KeychainManager.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/StandInTest.h"
#include "support/SyncKeychain.h"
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
        ASSERT_TRUE(SyncKeychain::remove(m_keychain));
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

    static bool waitUntilIdle(const APIKeyForm &form)
    {
        return QTest::qWaitFor([&] { return !form.isBusy(); }, 15000);
    }

    // The sheet fills its field from the keyring once that answers.
    static bool waitForStoredKey(const APIKeyInputView &sheet)
    {
        return QTest::qWaitFor([&] { return sheet.hasReadStoredKey(); }, 15000);
    }

    // The welcome form with the fixture's service.
    std::unique_ptr<FirstLaunchAPIKeyView> welcomeForm(bool &presented)
    {
        return std::make_unique<FirstLaunchAPIKeyView>(
            FirstLaunchAPIKeyView::Services { m_keychain, *m_service, m_launchAtLogin },
            [&presented](bool isPresented) { presented = isPresented; });
    }

    KeychainManager m_keychain;
    std::unique_ptr<OpenAIAPIService> m_service;
    XdgAutostartLoginItem m_loginItem { QCoreApplication::applicationFilePath() };
    InMemoryPreferencesStore m_preferences;
    LaunchAtLoginManager m_launchAtLogin { m_loginItem, m_preferences };
};

TEST_F(APIKeyDialogsTest, TheSheetShowsTheStoredKeyMaskedAndItsButtonsFollowTheField)
{
    {
        APIKeyInputView sheet(m_keychain, *m_service);
        ASSERT_TRUE(waitForStoredKey(sheet));
        EXPECT_EQ(sheet.form()->keyField()->text(), QString());
        EXPECT_FALSE(sheet.form()->testButton()->isEnabled());
        EXPECT_FALSE(sheet.saveButton()->isEnabled());
        EXPECT_TRUE(sheet.removeButton()->isHidden());
        // Blanks are a key like any other.
        type(sheet.form()->keyField(), QStringLiteral("   "));
        EXPECT_TRUE(sheet.form()->testButton()->isEnabled());
        EXPECT_TRUE(sheet.saveButton()->isEnabled());
    }
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-stored"), m_keychain));
    APIKeyInputView sheet(m_keychain, *m_service);
    EXPECT_EQ(sheet.form()->keyField()->text(), QString()) << "the keyring answers later";
    EXPECT_TRUE(sheet.removeButton()->isHidden());
    ASSERT_TRUE(waitForStoredKey(sheet));
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-stored"));
    EXPECT_EQ(sheet.form()->keyField()->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet.removeButton()->isHidden());
    EXPECT_EQ(sheet.form()->keyField()->showHideButton()->toolTip(),
              QStringLiteral("Show API Key (Alt+W)"));
    sheet.form()->keyField()->showHideButton()->click();
    EXPECT_EQ(sheet.form()->keyField()->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(sheet.form()->keyField()->text(), QStringLiteral("sk-stored"));
    EXPECT_EQ(sheet.form()->keyField()->showHideButton()->toolTip(),
              QStringLiteral("Hide API Key (Alt+W)"));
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
    // The service's words as the popup shows them, the typed key masked, without the popup's
    // hint to set a new key: that is what this sheet is for.
    const QList<Case> cases {
        { "rejected, key before", QStringLiteral("sk-old"),
          json(401, R"({"error":{"message":"Incorrect API key provided: sk-typed."}})"),
          QStringLiteral("API error: HTTP 401\nIncorrect API key provided: [API key].") },
        { "rejected without words, no key before", std::nullopt, json(401, "{}"),
          QStringLiteral("API error: HTTP 401") },
        { "cut connection",
          QStringLiteral("sk-old"),
          { { "status", 0 }, { "steps", QJsonArray {} } },
          QString() },
    };
    for (const Case &c : cases) {
        if (c.previous)
            ASSERT_TRUE(SyncKeychain::save(*c.previous, m_keychain));
        else
            ASSERT_TRUE(SyncKeychain::remove(m_keychain));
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
        EXPECT_EQ(SyncKeychain::key(m_keychain), c.previous) << c.name;
        EXPECT_TRUE(sheet.form()->testButton()->isEnabled()) << c.name;
    }

    // Saving afterwards stores what was typed and closes the sheet once it is stored; its
    // buttons wait meanwhile.
    APIKeyInputView sheet(m_keychain, *m_service);
    ASSERT_TRUE(waitForStoredKey(sheet));
    type(sheet.form()->keyField(), QStringLiteral("sk-typed"));
    sheet.saveButton()->click();
    EXPECT_TRUE(sheet.form()->isBusy());
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    EXPECT_FALSE(sheet.form()->testButton()->isEnabled());
    EXPECT_FALSE(sheet.removeButton()->isEnabled());
    EXPECT_EQ(sheet.result(), 0) << "closed before the keyring answered";
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 15000));
    EXPECT_EQ(SyncKeychain::key(m_keychain), QStringLiteral("sk-typed"));
}

TEST_F(APIKeyDialogsTest, AnAcceptedKeyStaysStoredEvenAfterCancel)
{
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-old"), m_keychain));
    s_server->enqueue(json(200, R"({"choices":[]})"));
    APIKeyInputView sheet(m_keychain, *m_service);
    type(sheet.form()->keyField(), QStringLiteral("sk-good"));
    sheet.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*sheet.form()));
    EXPECT_EQ(sheet.form()->resultRow()->text(), QStringLiteral("Connection successful!"));
    sheet.cancelButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(SyncKeychain::key(m_keychain), QStringLiteral("sk-good"));
}

TEST_F(APIKeyDialogsTest, RemoveKeyEmptiesTheFieldHidesTheResultAndItself)
{
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-old"), m_keychain));
    s_server->enqueue(json(200, R"({"choices":[]})"));
    APIKeyInputView sheet(m_keychain, *m_service);
    ASSERT_TRUE(waitForStoredKey(sheet));
    sheet.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*sheet.form()));
    ASSERT_FALSE(sheet.form()->resultRow()->isHidden());

    sheet.removeButton()->click();
    EXPECT_FALSE(sheet.removeButton()->isEnabled());
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    EXPECT_FALSE(sheet.form()->testButton()->isEnabled());
    ASSERT_TRUE(waitUntilIdle(*sheet.form()));
    EXPECT_EQ(SyncKeychain::key(m_keychain), std::nullopt);
    EXPECT_EQ(sheet.form()->keyField()->text(), QString());
    EXPECT_TRUE(sheet.form()->resultRow()->isHidden());
    EXPECT_TRUE(sheet.removeButton()->isHidden());
    EXPECT_EQ(sheet.result(), 0) << "the sheet stays open";
}

TEST_F(APIKeyDialogsTest, TheWelcomeFormKeepsTheTypedKeyWhateverTheTestSays)
{
    bool presented = true;
    const std::unique_ptr<FirstLaunchAPIKeyView> welcome = welcomeForm(presented);
    FirstLaunchAPIKeyView &form = *welcome;
    EXPECT_EQ(form.form()->keyField()->text(), QString());
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_EQ(form.form()->keyField()->showHideButton()->toolTip(), QString());

    s_server->enqueue(json(403, R"({"error":{"message":"Project does not have access."}})"));
    type(form.form()->keyField(), QStringLiteral("sk-welcome"));
    form.form()->testButton()->click();
    ASSERT_TRUE(waitForResult(*form.form()));
    EXPECT_EQ(form.form()->resultRow()->text(),
              QStringLiteral("API error: HTTP 403\nProject does not have access."));
    EXPECT_EQ(SyncKeychain::key(m_keychain), QStringLiteral("sk-welcome"));
    EXPECT_TRUE(presented);

    form.saveButton()->click();
    EXPECT_TRUE(presented) << "done before the keyring answered";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !presented; }, 15000));
    EXPECT_EQ(SyncKeychain::key(m_keychain), QStringLiteral("sk-welcome"));
}

// The texts promise OpenAI only where the settings send the key there: another server is named,
// and settings that cannot be used (requests then fail) are not taken for OpenAI either.
TEST_F(APIKeyDialogsTest, TheDialogsNameTheServerTheSettingsSendTheKeyTo)
{
    struct Case
    {
        const char *name;
        QString baseURL;
        QString named;
    };
    const QList<Case> cases {
        { "default", QString(), QStringLiteral("OpenAI API") },
        { "another server", QStringLiteral("https://llm.example.internal/v1"),
          QStringLiteral("the chat service at llm.example.internal") },
        { "a port", QStringLiteral("http://127.0.0.1:8080/v1"),
          QStringLiteral("the chat service at 127.0.0.1:8080") },
        { "unusable", QStringLiteral("http://example.com/v1"),
          QStringLiteral("the chat service set in your settings") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryPreferencesStore preferences;
        if (!c.baseURL.isEmpty())
            preferences.setStringValue("apiBaseURL", c.baseURL);
        OpenAIAPIService service(OpenAIEndpointConfiguration::fromPreferences(preferences),
                                 m_keychain);
        const bool isOpenAI = c.baseURL.isEmpty();

        FirstLaunchAPIKeyView welcome({ m_keychain, service, m_launchAtLogin }, {});
        const QString welcomeText =
            welcome.findChild<QLabel *>(QStringLiteral("introduction"))->text();
        EXPECT_TRUE(welcomeText.contains(c.named)) << welcomeText.toStdString();
        EXPECT_EQ(welcomeText.contains(QStringLiteral("only used to communicate with the OpenAI "
                                                      "API")),
                  isOpenAI);
        EXPECT_EQ(welcome.findChild<QWidget *>(QStringLiteral("apiKeysLink")) != nullptr, isOpenAI)
            << "OpenAI's page is for OpenAI's keys only";

        APIKeyInputView sheet(m_keychain, service);
        const QString sheetText = sheet.findChild<QLabel *>(QStringLiteral("introduction"))->text();
        EXPECT_TRUE(sheetText.contains(c.named)) << sheetText.toStdString();
        EXPECT_EQ(sheet.windowTitle(),
                  isOpenAI ? QStringLiteral("OpenAI API Key") : QStringLiteral("API Key"));
    }
}

// A key over 4 KiB of UTF-8 is refused in both dialogs, with a line under the field, and never
// stored (the stored key stays as it was); counted in bytes, not characters.
TEST_F(APIKeyDialogsTest, BothDialogsRefuseAKeyLongerThan4096BytesOfUtf8)
{
    const QString threeBytes(QChar(0x20AC));
    const QString fourBytes = QString::fromUtf8("\xF0\x9F\x94\x91"); // two UTF-16 units
    struct Case
    {
        const char *name;
        QString typed;
        bool accepted;
    };
    const QList<Case> cases {
        { "4096 ASCII bytes", QString(4096, 'a'), true },
        { "4097 ASCII bytes", QString(4097, 'a'), false },
        { "2048 two-byte characters", QString(2048, QChar(0xE9)), true },
        { "2049 two-byte characters (4098 bytes)", QString(2049, QChar(0xE9)), false },
        { "1365 three-byte characters and one byte", threeBytes.repeated(1365) + 'a', true },
        { "1365 three-byte characters and two bytes", threeBytes.repeated(1365) + "ab", false },
        { "1024 four-byte characters", fourBytes.repeated(1024), true },
        { "1024 four-byte characters and one byte", fourBytes.repeated(1024) + 'a', false },
    };
    const QString refusal = QStringLiteral("This key is too long to store");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-before"), m_keychain));
        APIKeyInputView sheet(m_keychain, *m_service);
        ASSERT_TRUE(waitForStoredKey(sheet));
        sheet.form()->keyField()->setText(c.typed);
        sheet.saveButton()->click();
        if (c.accepted) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 15000));
            EXPECT_TRUE(sheet.form()->storeProblemLabel()->isHidden());
            EXPECT_EQ(SyncKeychain::key(m_keychain), c.typed);
        } else {
            ASSERT_TRUE(waitUntilIdle(*sheet.form()));
            QTest::qWait(50);
            EXPECT_EQ(sheet.result(), 0) << "the sheet stays open";
            EXPECT_FALSE(sheet.form()->storeProblemLabel()->isHidden());
            EXPECT_TRUE(sheet.form()->storeProblemLabel()->text().startsWith(refusal))
                << sheet.form()->storeProblemLabel()->text().toStdString();
            EXPECT_TRUE(sheet.form()->storeProblemLabel()->text().contains(
                QString::number(c.typed.toUtf8().size())));
            EXPECT_EQ(sheet.form()->keyField()->text(), c.typed) << "the typed key is kept";
            // Nor does a connection test store it.
            sheet.form()->testButton()->click();
            EXPECT_FALSE(sheet.form()->isTesting());
            EXPECT_TRUE(sheet.form()->storeProblemLabel()->text().startsWith(refusal));
            EXPECT_EQ(SyncKeychain::key(m_keychain), QStringLiteral("sk-before"));
        }

        ASSERT_TRUE(SyncKeychain::remove(m_keychain));
        bool presented = true;
        const std::unique_ptr<FirstLaunchAPIKeyView> form = welcomeForm(presented);
        FirstLaunchAPIKeyView &welcome = *form;
        welcome.form()->keyField()->setText(c.typed);
        welcome.saveButton()->click();
        if (c.accepted) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !presented; }, 15000));
            EXPECT_EQ(SyncKeychain::key(m_keychain), c.typed);
        } else {
            ASSERT_TRUE(waitUntilIdle(*welcome.form()));
            QTest::qWait(50);
            EXPECT_TRUE(presented);
            EXPECT_TRUE(welcome.form()->storeProblemLabel()->text().startsWith(refusal));
            EXPECT_FALSE(welcome.form()->storeProblemLabel()->isHidden());
            EXPECT_EQ(SyncKeychain::key(m_keychain), std::nullopt);
        }
    }
}

} // namespace
