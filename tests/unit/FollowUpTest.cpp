#include "support/FakeChatClient.h"
#include "support/FakeEventMonitors.h"

#include "app/FollowUpRequest.h"
#include "app/FollowUpRun.h"
#include "models/BrimlarkError.h"
#include "network/TransportError.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupState.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString systemPromptFor(const QString &text)
{
    return QStringLiteral("You are a helpful assistant that explains text. The user originally "
                          "asked about the following text:\n\n\"")
        + text
        + QStringLiteral("\"\n\nContinue the conversation and answer any follow-up questions "
                         "about this text.");
}

void drainEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

using Messages = QList<OpenAIRequest::Message>;

OpenAIRequest::Message message(const char *role, const QString &content)
{
    return { QLatin1String(role), content };
}

TEST(FollowUpRequestTest, SystemPromptNamesTheOriginalTextBetweenQuotesUnchanged)
{
    EXPECT_EQ(followUpSystemPrompt(QStringLiteral("ephemeral")),
              QStringLiteral("You are a helpful assistant that explains text. The user "
                             "originally asked about the following text:\n\n\"ephemeral\"\n\n"
                             "Continue the conversation and answer any follow-up questions "
                             "about this text."));
    const QString quoted = QStringLiteral("He said \"hi\" and \\\"left\\\"");
    EXPECT_EQ(followUpSystemPrompt(quoted), systemPromptFor(quoted));
    EXPECT_EQ(followUpSystemPrompt(QString()), systemPromptFor(QString()));
}

class FollowUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller.show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
        controller.updateContent(
            { .originalText = originalText, .explanation = QStringLiteral("A") });
        drainEvents();
        // Wired as the program wires it.
        QObject::connect(&controller, &ExplanationPopupController::followUpAsked, &runs,
                         [this](const QString &question) { ask(question); });
    }

    void TearDown() override
    {
        controller.dismiss();
        drainEvents();
    }

    QStringList conversation() const
    {
        QStringList result;
        for (const ConversationMessage &m : controller.popupState().conversationHistory())
            result.append(m.role() + QLatin1Char(':') + m.content());
        return result;
    }

    PopupState &state() { return controller.popupState(); }

    // One run per question, deleted once it has finished.
    FollowUpRun *ask(const QString &question)
    {
        auto *run = new FollowUpRun(chat.client(), state(), &runs);
        QObject::connect(run, &FollowUpRun::finished, run, &QObject::deleteLater);
        run->start(question);
        return run;
    }

    const QString originalText = QStringLiteral("a \"quoted\" word");
    const OpenAIRequest::Message system = message("system", systemPromptFor(originalText));
    const OpenAIRequest::Message answerA = message("assistant", QStringLiteral("A"));
    const OpenAIRequest::Message questionQ = message("user", QStringLiteral("Q"));
    FakeEventMonitors monitors;
    FakePointerPosition pointer;
    FakeChatClient chat;
    ExplanationPopupController controller { monitors, pointer };
    QObject runs;
};

TEST_F(FollowUpTest, SendsTheConversationAndStreamsTheAnswerIntoIt)
{
    ask(QStringLiteral("Q"));
    drainEvents();
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q"),
                             QStringLiteral("assistant:") }));
    EXPECT_TRUE(state().isLoading());
    EXPECT_EQ(state().error(), std::nullopt);

    ASSERT_EQ(chat.calls().size(), 1);
    const OpenAIRequest &request = chat.calls().first().request;
    EXPECT_EQ(request.model, QStringLiteral("gpt-4o-mini"));
    EXPECT_EQ(request.maxTokens, 500);
    EXPECT_TRUE(request.stream);
    EXPECT_EQ(chat.calls().first().apiKey, QStringLiteral("sk-test"));
    EXPECT_EQ(request.messages, (Messages { system, answerA, questionQ }));

    chat.calls().first().onUpdate(QStringLiteral("B"));
    EXPECT_EQ(conversation().last(), QStringLiteral("assistant:B"));
    chat.calls().first().onUpdate(QStringLiteral("B, done"));
    chat.calls().first().onFinished(nullptr);
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q"),
                             QStringLiteral("assistant:B, done") }));
    EXPECT_FALSE(state().isLoading());
    // The first answer's explanation is untouched by follow-ups.
    EXPECT_EQ(state().explanation(), QStringLiteral("A"));

    ask(QStringLiteral("Q2"));
    drainEvents();
    ASSERT_EQ(chat.calls().size(), 2);
    EXPECT_EQ(
        chat.calls().last().request.messages,
        (Messages { system, answerA, questionQ, message("assistant", QStringLiteral("B, done")),
                    message("user", QStringLiteral("Q2")) }));
}

TEST_F(FollowUpTest, TheRequestUsesTheConversationAsItWasWhenSent)
{
    ask(QStringLiteral("Q")); // the question goes in; the request is not sent yet
    ASSERT_EQ(conversation().size(), 3);
    ASSERT_TRUE(chat.calls().isEmpty());
    state().setOriginalText(QStringLiteral("something else"));
    state().updateMessageContent(0, QStringLiteral("changed"));
    drainEvents();
    ASSERT_EQ(chat.calls().size(), 1);
    EXPECT_EQ(chat.calls().first().request.messages, (Messages { system, answerA, questionQ }));
}

TEST_F(FollowUpTest, AFailedStreamRemovesThePartialAnswerAndShowsTheError)
{
    ask(QStringLiteral("Q"));
    drainEvents();
    chat.calls().first().onUpdate(QStringLiteral("Part of an ans"));
    const TransportError closed(QNetworkReply::RemoteHostClosedError, QStringLiteral("Closed"));
    chat.calls().first().onFinished(std::make_exception_ptr(closed));
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q") }));
    EXPECT_EQ(state().error(), QStringLiteral("Closed"));
    EXPECT_FALSE(state().isLoading());

    // The next question clears the error and resends the unanswered one with it.
    ask(QStringLiteral("Q2"));
    drainEvents();
    EXPECT_EQ(state().error(), std::nullopt);
    EXPECT_EQ(chat.calls().last().request.messages,
              (Messages { system, answerA, questionQ, message("user", QStringLiteral("Q2")) }));
    chat.calls().last().onFinished(
        std::make_exception_ptr(BrimlarkError::apiError(QStringLiteral("Invalid API key"))));
    EXPECT_EQ(state().error(), QStringLiteral("API error: Invalid API key"));
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q"),
                             QStringLiteral("user:Q2") }));
}

TEST_F(FollowUpTest, WithoutAKeyTheQuestionStaysWithTheKeyError)
{
    chat.setAPIKey(std::nullopt);
    ask(QStringLiteral("Q"));
    drainEvents();
    EXPECT_TRUE(chat.calls().isEmpty());
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q") }));
    EXPECT_EQ(
        state().error(),
        QStringLiteral("API key not configured. Please set your OpenAI API key in settings."));
    EXPECT_FALSE(state().isLoading());
}

TEST_F(FollowUpTest, AStreamWithoutContentLeavesAnEmptyAnswer)
{
    ask(QStringLiteral("Q"));
    drainEvents();
    chat.calls().first().onFinished(nullptr);
    EXPECT_EQ(conversation(),
              (QStringList { QStringLiteral("assistant:A"), QStringLiteral("user:Q"),
                             QStringLiteral("assistant:") }));
    EXPECT_FALSE(state().isLoading());
}

TEST_F(FollowUpTest, AnEmptyQuestionDoesNothing)
{
    ask(QString());
    drainEvents();
    EXPECT_TRUE(chat.calls().isEmpty());
    EXPECT_EQ(conversation(), QStringList { QStringLiteral("assistant:A") });
    EXPECT_FALSE(state().isLoading());
}

TEST_F(FollowUpTest, AFollowUpStillStreamingLeavesANewPopupAlone)
{
    state().addMessage(QStringLiteral("user"), QStringLiteral("Q0"));
    state().addMessage(QStringLiteral("assistant"), QStringLiteral("B0"));
    ask(QStringLiteral("Q"));
    drainEvents();
    ASSERT_EQ(chat.calls().size(), 1);

    // A new run starts and gets as far as a follow-up of its own.
    controller.show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
    controller.updateContent(
        { .originalText = QStringLiteral("new"), .explanation = QStringLiteral("N") });
    drainEvents();
    state().addMessage(QStringLiteral("user"), QStringLiteral("NQ"));
    state().addMessage(QStringLiteral("assistant"), QStringLiteral("NA"));
    state().addMessage(QStringLiteral("user"), QStringLiteral("NQ2"));
    state().addMessage(QStringLiteral("assistant"), QString());
    state().setIsLoading(true);
    const QStringList fresh = conversation();

    // The old answer's position (4) exists in the new conversation; it must not be touched.
    chat.calls().first().onUpdate(QStringLiteral("late text"));
    chat.calls().first().onFinished(
        std::make_exception_ptr(TransportError(QNetworkReply::TimeoutError, QStringLiteral("x"))));
    EXPECT_EQ(conversation(), fresh);
    EXPECT_TRUE(state().isLoading());
    EXPECT_EQ(state().error(), std::nullopt);
}

TEST_F(FollowUpTest, TheViewsSendButtonAsksThroughTheController)
{
    ExplanationPopupView *view = controller.hostingView();
    ASSERT_NE(view, nullptr);
    QTest::keyClicks(view->findChild<ActivatingTextField *>(), QStringLiteral("Why?"));
    view->findChild<QAbstractButton *>("sendButton")->click();
    drainEvents();
    ASSERT_EQ(chat.calls().size(), 1);
    EXPECT_EQ(chat.calls().first().request.messages.last(),
              message("user", QStringLiteral("Why?")));
    // While the answer is awaited the field and the button are off.
    EXPECT_FALSE(view->findChild<QWidget *>("followUpField")->isEnabled());
}

TEST_F(FollowUpTest, EveryRunEndsAndIsDeletedWhateverItsEnd)
{
    struct Case
    {
        const char *name;
        QString question;
        std::optional<QString> apiKey;
        std::function<void(FakeChatClient::Call &)> end; // none: no request is sent
    };
    const TransportError timeout(QNetworkReply::TimeoutError, QStringLiteral("x"));
    const QList<Case> cases {
        { "empty question", QString(), QStringLiteral("sk-test"), {} },
        { "no key", QStringLiteral("Q"), std::nullopt, {} },
        { "answered", QStringLiteral("Q"), QStringLiteral("sk-test"),
          [](FakeChatClient::Call &call) { call.onFinished(nullptr); } },
        { "failed", QStringLiteral("Q"), QStringLiteral("sk-test"),
          [&](FakeChatClient::Call &call) { call.onFinished(std::make_exception_ptr(timeout)); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chat.setAPIKey(c.apiKey);
        chat.calls().clear();
        const QPointer<FollowUpRun> run = ask(c.question);
        drainEvents();
        if (c.end) {
            ASSERT_EQ(chat.calls().size(), 1);
            ASSERT_FALSE(run.isNull());
            c.end(chat.calls().first());
            drainEvents();
        }
        EXPECT_TRUE(run.isNull()) << "a finished run is deleted";
        EXPECT_FALSE(state().isLoading());
    }
}

TEST_F(FollowUpTest, AnAnswerArrivingAfterThePopupStateIsGoneChangesNothing)
{
    auto owned = std::make_unique<ExplanationPopupController>(monitors, pointer);
    auto *run = new FollowUpRun(chat.client(), owned->popupState(), &runs);
    QSignalSpy finished(run, &FollowUpRun::finished);
    run->start(QStringLiteral("Q"));
    drainEvents();
    ASSERT_EQ(chat.calls().size(), 1);
    owned.reset();
    chat.calls().first().onUpdate(QStringLiteral("late"));
    chat.calls().first().onFinished(nullptr);
    EXPECT_EQ(finished.count(), 1);
}

} // namespace
