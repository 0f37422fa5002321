#include "views/popup/PopupState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(PopupState, StartsEmpty)
{
    const PopupState state;
    EXPECT_EQ(state.originalText(), QString());
    EXPECT_EQ(state.explanation(), std::nullopt);
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(state.error(), std::nullopt);
    EXPECT_TRUE(state.conversationHistory().isEmpty());
}

// Every write announces a change, also when it writes the value already held.
TEST(PopupState, EveryWriteAnnouncesAChange)
{
    PopupState state;
    QSignalSpy originalText(&state, &PopupState::originalTextChanged);
    QSignalSpy explanation(&state, &PopupState::explanationChanged);
    QSignalSpy isLoading(&state, &PopupState::isLoadingChanged);
    QSignalSpy error(&state, &PopupState::errorChanged);
    QSignalSpy history(&state, &PopupState::conversationHistoryChanged);

    for (int round = 0; round < 2; ++round) {
        state.setOriginalText(QStringLiteral("Getting text..."));
        state.setExplanation(QStringLiteral("An answer"));
        state.setIsLoading(true);
        state.setError(QStringLiteral("API error: HTTP 429"));
        state.setConversationHistory({});
    }
    state.setExplanation(std::nullopt);
    state.setError(std::nullopt);

    EXPECT_EQ(originalText.count(), 2);
    EXPECT_EQ(explanation.count(), 3);
    EXPECT_EQ(isLoading.count(), 2);
    EXPECT_EQ(error.count(), 3);
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(state.originalText(), QStringLiteral("Getting text..."));
    EXPECT_EQ(state.explanation(), std::nullopt);
    EXPECT_TRUE(state.isLoading());
    EXPECT_EQ(state.error(), std::nullopt);
}

TEST(PopupState, SetContentWritesAndAnnouncesEveryFieldButLeavesTheConversation)
{
    PopupState state;
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("kept"));
    QSignalSpy originalText(&state, &PopupState::originalTextChanged);
    QSignalSpy explanation(&state, &PopupState::explanationChanged);
    QSignalSpy isLoading(&state, &PopupState::isLoadingChanged);
    QSignalSpy error(&state, &PopupState::errorChanged);
    QSignalSpy history(&state, &PopupState::conversationHistoryChanged);

    const PopupContent full { .originalText = QStringLiteral("text"),
                              .explanation = QStringLiteral("An answer"),
                              .isLoading = true,
                              .isThinking = true,
                              .error = QStringLiteral("API error: HTTP 429"),
                              .errorDetails = QStringLiteral("Slow down."),
                              .note = QStringLiteral("Cut off.") };
    for (const PopupContent &content : { full, PopupContent {} }) {
        state.setContent(content);
        EXPECT_EQ((PopupContent { state.originalText(), state.explanation(), state.isLoading(),
                                  state.isThinking(), state.error(), state.errorDetails(),
                                  state.note() }),
                  content);
    }
    EXPECT_EQ(state.originalText(), QString());
    EXPECT_EQ(state.explanation(), std::nullopt);
    for (const QSignalSpy *spy : { &originalText, &explanation, &isLoading, &error })
        EXPECT_EQ(spy->count(), 2);
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(state.conversationHistory().size(), 1);
}

// The view observes through the property system as well.
TEST(PopupState, PropertiesReadAndWriteThroughTheMetaObject)
{
    PopupState state;
    QSignalSpy isLoading(&state, &PopupState::isLoadingChanged);
    ASSERT_TRUE(state.setProperty("isLoading", true));
    EXPECT_TRUE(state.isLoading());
    EXPECT_EQ(isLoading.count(), 1);
    state.setExplanation(QStringLiteral("text"));
    EXPECT_EQ(state.property("explanation").value<std::optional<QString>>(),
              std::optional<QString>(QStringLiteral("text")));
}

TEST(PopupState, AddMessageAppendsWithAFreshIdentifier)
{
    PopupState state;
    QSignalSpy history(&state, &PopupState::conversationHistoryChanged);
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("first"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("why?"));
    state.addMessage(QStringLiteral("assistant"), QString());

    const QList<ConversationMessage> messages = state.conversationHistory();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(history.count(), 3);
    EXPECT_EQ(messages[2].role(), QStringLiteral("assistant"));
    EXPECT_EQ(messages[2].content(), QString());
    EXPECT_NE(messages[0].id(), messages[1].id());
    EXPECT_NE(messages[0].id(), messages[2].id());
    EXPECT_NE(messages[1].id(), messages[2].id());
    for (const ConversationMessage &message : messages) {
        EXPECT_EQ(message.id().version(), QUuid::Random);
        EXPECT_EQ(message.id().variant(), QUuid::DCE);
    }
}

TEST(PopupState, UpdateMessageContentChangesOnlyThatMessage)
{
    PopupState state;
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("first"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("question"));
    const QList<ConversationMessage> before = state.conversationHistory();
    QSignalSpy history(&state, &PopupState::conversationHistoryChanged);

    state.updateMessageContent(1, QStringLiteral("edited"));

    const QList<ConversationMessage> after = state.conversationHistory();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].id(), before[1].id());
    EXPECT_EQ(after[1].role(), QStringLiteral("user"));
    EXPECT_EQ(after[1].content(), QStringLiteral("edited"));
    EXPECT_FALSE(after[1] == before[1]);
}

TEST(PopupState, UpdateMessageContentOutsideTheConversationDoesNothing)
{
    struct Case
    {
        const char *name;
        int messages;
        bool clearFirst;
        qsizetype index;
    };
    const Case cases[] = {
        { "index 0 of an empty conversation", 0, false, 0 },
        { "index equal to the count", 2, false, 2 },
        { "negative index", 2, false, -1 },
        { "index valid before the list was cleared", 2, true, 0 },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PopupState state;
        for (int i = 0; i < testCase.messages; ++i)
            state.addMessage(QStringLiteral("assistant"), QString::number(i));
        if (testCase.clearFirst)
            state.setConversationHistory({});
        const QList<ConversationMessage> before = state.conversationHistory();
        QSignalSpy history(&state, &PopupState::conversationHistoryChanged);

        state.updateMessageContent(testCase.index, QStringLiteral("changed"));

        EXPECT_EQ(history.count(), 0);
        EXPECT_EQ(state.conversationHistory(), before);
    }
}

} // namespace
