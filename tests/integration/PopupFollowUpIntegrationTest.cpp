#include "support/FakeEventMonitors.h"

#include "app/FollowUpRun.h"
#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/ChatStandIn.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/SecretServiceControl.h"
#include "support/SyncKeychain.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupState.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A follow-up through the real chat client and key store: the key from gnome-keyring, the
// answer streamed over HTTPS from the local stand-in.
class PopupFollowUpIntegrationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-follow-up"), keychain));
        InMemoryPreferencesStore preferences;
        preferences.setStringValue("apiBaseURL", server.baseURL().toString());
        preferences.setStringValue("caCertificates", server.caCertificatesPath());
        service = std::make_unique<OpenAIAPIService>(
            OpenAIEndpointConfiguration::fromPreferences(preferences), keychain);
        controller = std::make_unique<ExplanationPopupController>(monitors, pointer);
        controller->show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
        controller->updateContent({ .originalText = QStringLiteral("ephemeral"),
                                    .explanation = QStringLiteral("Short-lived.") });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return controller->popupState().conversationHistory().size() == 1; }, 5000));
    }

    void TearDown() override
    {
        controller->dismiss();
        QTest::qWait(50);
    }

    void ask(const QString &question)
    {
        auto *run = new FollowUpRun(FollowUpChatClient::fromServices(*service, keychain),
                                    controller->popupState(), controller.get());
        run->start(question);
    }

    // The follow-up has started (its question is in) and is no longer loading.
    bool answered() const
    {
        return controller->popupState().conversationHistory().size() >= 2
            && !controller->popupState().isLoading();
    }

    QStringList conversation() const
    {
        QStringList result;
        for (const ConversationMessage &m : controller->popupState().conversationHistory())
            result.append(m.role() + QLatin1Char(':') + m.content());
        return result;
    }

    ChatStandIn server;
    KeychainManager keychain;
    FakeEventMonitors monitors;
    FakePointerPosition pointer;
    std::unique_ptr<OpenAIAPIService> service;
    std::unique_ptr<ExplanationPopupController> controller;
};

TEST_F(PopupFollowUpIntegrationTest, AnswerStreamsIntoTheConversation)
{
    using namespace StandInScript;
    server.enqueue(stream({ send(roleEvent()), send(contentEvent(QStringLiteral("It fades"))),
                            send(contentEvent(QStringLiteral(" fast."))), send(doneEvent()) }));
    ask(QStringLiteral("How fast?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered(); }, 20000));
    EXPECT_EQ(
        conversation(),
        (QStringList { QStringLiteral("assistant:Short-lived."), QStringLiteral("user:How fast?"),
                       QStringLiteral("assistant:It fades fast.") }));
    EXPECT_EQ(controller->popupState().error(), std::nullopt);

    const QJsonArray requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject request = requests.first().toObject();
    EXPECT_EQ(request.value("headers").toObject().value("authorization").toString(),
              QStringLiteral("Bearer sk-follow-up"));
    const QJsonObject body =
        QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), QStringLiteral("system"));
    EXPECT_TRUE(messages[0].toObject().value("content").toString().contains(
        QStringLiteral("\n\n\"ephemeral\"\n\n")));
    EXPECT_EQ(messages[2].toObject().value("content").toString(), QStringLiteral("How fast?"));
    EXPECT_EQ(body.value("max_tokens").toInt(), 500);
    EXPECT_TRUE(body.value("stream").toBool());
}

TEST_F(PopupFollowUpIntegrationTest, AnHttpErrorRemovesTheAnswerAndShowsTheMessage)
{
    server.enqueue(StandInScript::json(
        401, R"({"error": {"message": "Incorrect API key provided", "type": "invalid"}})"));
    ask(QStringLiteral("How fast?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered(); }, 20000));
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:Short-lived."),
                             QStringLiteral("user:How fast?") }));
    ASSERT_TRUE(controller->popupState().error().has_value());
    EXPECT_TRUE(controller->popupState().error()->startsWith(QStringLiteral("API error: ")))
        << controller->popupState().error()->toStdString();
}

// The key is stored but the keyring got locked after the hotkey's check: the user must hear
// that, not be told to set up a key they have.
TEST_F(PopupFollowUpIntegrationTest, ALockedKeyringIsNamedAsTheCause)
{
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());
    ask(QStringLiteral("How fast?"));
    const bool wasAnswered = QTest::qWaitFor([&] { return answered(); }, 20000);
    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    ASSERT_TRUE(wasAnswered);
    ASSERT_TRUE(controller->popupState().error().has_value());
    EXPECT_TRUE(controller->popupState().error()->startsWith("The system keyring is locked"))
        << controller->popupState().error()->toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
