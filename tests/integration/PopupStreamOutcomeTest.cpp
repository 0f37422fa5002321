// What the popup holds when a stream ends otherwise than complete: the main run and a
// follow-up through the real chat client and key store, against the HTTPS stand-in.

#include "support/FakeEventMonitors.h"

#include "app/ActionRun.h"
#include "app/FollowUpRun.h"
#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/ChatStandIn.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/SyncKeychain.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace StandInScript;

namespace {

const QString apiKey = QStringLiteral("sk-outcome");

QString finishEvent(const char *reason)
{
    return QStringLiteral("data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"%1\"}]}\n\n")
        .arg(QLatin1String(reason));
}

QString thinkingEvent(const char *thought)
{
    return QStringLiteral("data: {\"choices\":[{\"delta\":{\"content\":\"\",\"reasoning\":"
                          "\"%1\"}}]}\n\n")
        .arg(QLatin1String(thought));
}

const QString inStreamError = QStringLiteral(
    "data: {\"choices\":[],\"error\":{\"message\":\"Upstream provider failed\"}}\n\n");

struct PopupCase
{
    const char *name;
    QJsonObject script;
    QString answer; // the answer in the conversation afterwards ("" for none)
    std::optional<QString> error = {}; // the popup's error line
    QString errorDetails = {};
    std::optional<QString> note = {};
};

class PopupStreamOutcome : public testing::TestWithParam<PopupCase>
{
protected:
    static void SetUpTestSuite() { s_server = new ChatStandIn(); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server().isRunning()) << server().errorString().toStdString();
        server().clearScripts();
        ASSERT_TRUE(SyncKeychain::save(apiKey, m_keychain));
        InMemoryPreferencesStore preferences;
        preferences.setStringValue("apiBaseURL", server().baseURL().toString());
        preferences.setStringValue("caCertificates", server().caCertificatesPath());
        m_service = std::make_unique<OpenAIAPIService>(
            OpenAIEndpointConfiguration::fromPreferences(preferences), m_keychain);
        m_controller = std::make_unique<ExplanationPopupController>(m_monitors, m_pointer);
    }

    void TearDown() override
    {
        m_controller->dismiss();
        QTest::qWait(50);
    }

    static ChatStandIn &server() { return *s_server; }
    PopupState &state() { return m_controller->popupState(); }

    // The main run of an action on the text "fox", as a hotkey starts it.
    void startRun()
    {
        m_controller->show(
            { .originalText = QStringLiteral("Getting text..."), .isLoading = true });
        // The popup takes its content from the event loop; until then runEnded() would hold.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state().isLoading(); }, 5000));
        CustomAction action = CustomAction::defaultActions().first();
        auto *run = new ActionRun(
            action,
            [](const CancellationToken &,
               std::function<void(const QString &, std::exception_ptr)> done) {
                done(QStringLiteral("fox"), nullptr);
            },
            { m_keychain, *m_service, *m_controller }, m_controller.get());
        run->start();
    }

    bool runEnded() { return !state().isLoading() && state().originalText() != "Getting text..."; }

    QString lastAnswer()
    {
        const QList<ConversationMessage> history = state().conversationHistory();
        return history.isEmpty() || history.last().role() != "assistant" ? QString()
                                                                         : history.last().content();
    }

    void saveScreenshot(const QString &name)
    {
        QTest::qWait(150);
        const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
        if (!folder.isEmpty() && m_controller->panel())
            m_controller->panel()->grab().save(QDir(folder).filePath(name + ".png"));
    }

    QString loadingText()
    {
        const auto *label =
            m_controller->panel()->findChild<QLabel *>(QStringLiteral("loadingText"));
        return label && label->isVisible() ? label->text() : QString();
    }

    KeychainManager m_keychain;
    FakeEventMonitors m_monitors;
    FakePointerPosition m_pointer;
    std::unique_ptr<OpenAIAPIService> m_service;
    std::unique_ptr<ExplanationPopupController> m_controller;

private:
    static inline ChatStandIn *s_server = nullptr;
};

} // namespace

TEST_P(PopupStreamOutcome, TheMainRunKeepsThePartialAnswerAndShowsTheNoteOrError)
{
    server().enqueue(GetParam().script);
    ASSERT_NO_FATAL_FAILURE(startRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return runEnded(); }, 20000));
    EXPECT_EQ(lastAnswer(), GetParam().answer);
    // The header keeps the selection, which a follow-up then asks about.
    EXPECT_EQ(state().originalText(), QStringLiteral("fox"));
    EXPECT_EQ(state().error(), GetParam().error);
    if (GetParam().error) {
        EXPECT_EQ(state().errorDetails(), GetParam().errorDetails);
    }
    EXPECT_EQ(state().note(), GetParam().note);
    // The note is no part of the answer the user copies or sends back.
    if (state().explanation() && GetParam().note) {
        EXPECT_FALSE(state().explanation()->contains(*GetParam().note));
    }
    saveScreenshot(QStringLiteral("main-run-") + GetParam().name);
}

TEST_P(PopupStreamOutcome, AFollowUpDropsAFailedAnswerAndKeepsACutOneWithItsNote)
{
    m_controller->show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
    m_controller->updateContent({ .originalText = QStringLiteral("fox"),
                                  .explanation = QStringLiteral("A small canine.") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().conversationHistory().size() == 1; }, 5000));
    server().enqueue(GetParam().script);
    auto *run = new FollowUpRun(FollowUpChatClient::fromServices(*m_service, m_keychain), state(),
                                m_controller.get());
    run->start(QStringLiteral("And?"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state().conversationHistory().size() >= 2 && !state().isLoading(); }, 20000));
    const QList<ConversationMessage> history = state().conversationHistory();
    if (GetParam().error) {
        EXPECT_EQ(history.size(), 2) << "the partial answer of a failed follow-up is removed";
        EXPECT_EQ(state().error(), GetParam().error);
        EXPECT_EQ(state().errorDetails(), GetParam().errorDetails);
    } else {
        ASSERT_EQ(history.size(), 3);
        EXPECT_EQ(history.last().content(), GetParam().answer);
        EXPECT_EQ(state().note(), GetParam().note);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupStreamOutcome,
    testing::Values(
        PopupCase { "InStreamError",
                    stream({ send(contentEvent("Half an ")), send(inStreamError) }), "Half an ",
                    QStringLiteral("API error: Upstream provider failed") },
        PopupCase { "ErrorEvent",
                    stream({ send(contentEvent("Half")),
                             send("event: error\ndata: {\"message\":\"Overloaded\"}\n\n") }),
                    "Half", QStringLiteral("API error: Overloaded") },
        PopupCase { "CutStream", stream({ send(contentEvent("Half an ")), disconnect() }),
                    "Half an ", std::nullopt, QString(),
                    QStringLiteral("The answer was cut off before the service finished.") },
        PopupCase {
            "LengthLimit",
            stream({ send(contentEvent("Long")), send(finishEvent("length")), send(doneEvent()) }),
            "Long", std::nullopt, QString(),
            QStringLiteral("The answer reached the length limit.") },
        PopupCase { "ContentFilter",
                    stream({ send(contentEvent("Some")), send(finishEvent("content_filter")) }),
                    "Some", std::nullopt, QString(),
                    QStringLiteral("The service stopped the answer (content filter).") },
        PopupCase {
            "Unauthorized",
            json(401, R"({"error":{"message":"Incorrect API key provided: sk-ou***me"}})"), "",
            QStringLiteral("API error: HTTP 401"),
            QStringLiteral("Incorrect API key provided: sk-ou***me\nSet a new API key from the "
                           "Brimlark icon in the system tray.") }),
    [](const testing::TestParamInfo<PopupCase> &info) { return info.param.name; });

TEST_F(PopupStreamOutcome, AThinkingModelShowsThinkingUntilTheAnswerHasText)
{
    server().enqueue(
        stream({ send(roleEvent()), send(thinkingEvent("Let me see")), stall(1.0),
                 send(thinkingEvent("So the fox")), stall(1.0),
                 send(contentEvent("A fox is a canine.")), stall(1.0), send(doneEvent()) }));
    ASSERT_NO_FATAL_FAILURE(startRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().isThinking(); }, 20000));
    // Reasoning and the empty contents never replace the loading row with a blank answer.
    EXPECT_TRUE(state().isLoading());
    EXPECT_EQ(state().explanation(), std::nullopt);
    EXPECT_TRUE(state().conversationHistory().isEmpty());
    ASSERT_NE(m_controller->panel(), nullptr);
    EXPECT_EQ(loadingText(), QStringLiteral("Thinking..."));
    saveScreenshot(QStringLiteral("thinking"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return state().explanation().has_value(); }, 20000));
    EXPECT_EQ(state().explanation(), QStringLiteral("A fox is a canine."));
    EXPECT_FALSE(state().isThinking());
    EXPECT_EQ(loadingText(), QString());
    saveScreenshot(QStringLiteral("thinking-then-answer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().isLoading(); }, 20000));
    EXPECT_EQ(lastAnswer(), QStringLiteral("A fox is a canine."));
}
