#include "app/FollowUpRun.h"

#include "app/FollowUpRequest.h"
#include "models/BrimlarkError.h"
#include "utilities/FailureMessage.h"
#include "views/popup/PopupState.h"

FollowUpRun::FollowUpRun(FollowUpChatClient chatClient, PopupState &state, QObject *parent)
    : QObject(parent)
    , m_chatClient(std::move(chatClient))
    , m_state(&state)
{ }

void FollowUpRun::start(const QString &question)
{
    if (question.isEmpty() || !m_state) {
        Q_EMIT finished();
        return;
    }
    PopupState &state = *m_state;
    state.addMessage(QStringLiteral("user"), question);
    state.setIsLoading(true);
    state.setError(std::nullopt);
    state.setNote(std::nullopt); // the note of the answer before belongs to that one
    state.addMessage(QStringLiteral("assistant"), QString());

    // The request is built from this moment's conversation, without the empty answer.
    QList<ConversationMessage> conversation = state.conversationHistory();
    m_answerId = conversation.takeLast().id();
    const QString originalText = state.originalText();
    const auto streamWith = [this, originalText,
                             conversation](const KeychainManager::APIKeyRead &stored) {
        streamAnswer(originalText, conversation, stored);
    };
    if (m_chatClient.readAPIKey)
        m_chatClient.readAPIKey(this, streamWith);
    else
        QMetaObject::invokeMethod(
            this, [streamWith] { streamWith({}); }, Qt::QueuedConnection);
}

void FollowUpRun::streamAnswer(const QString &originalText,
                               const QList<ConversationMessage> &conversation,
                               const KeychainManager::APIKeyRead &stored)
{
    if (!stored.key || !m_chatClient.streamRequest) {
        finish(std::make_exception_ptr(stored.missingKeyError()), AnswerEnd::complete);
        return;
    }
    const QString model = m_chatClient.model ? m_chatClient.model() : QString();
    const OpenAIRequest request = makeFollowUpRequest(model, originalText, conversation);
    const QPointer<FollowUpRun> self(this);
    m_chatClient.streamRequest(request, *stored.key,
                               { .onUpdate =
                                     [self](const QString &answerSoFar) {
                                         if (self)
                                             self->updateAnswer(answerSoFar);
                                     },
                                 .onReasoning = {},
                                 .onFinished =
                                     [self](std::exception_ptr error, AnswerEnd end) {
                                         if (self)
                                             self->finish(error, end);
                                     } });
}

// The answer is found by its identity, not its position: once a new popup has replaced the
// conversation, a follow-up still streaming must not write into the new one.
qsizetype FollowUpRun::answerIndex() const
{
    if (!m_state)
        return -1;
    const QList<ConversationMessage> conversation = m_state->conversationHistory();
    for (qsizetype index = 0; index < conversation.size(); ++index) {
        if (conversation[index].id() == m_answerId)
            return index;
    }
    return -1;
}

void FollowUpRun::updateAnswer(const QString &answerSoFar)
{
    // Appended in place: keeping the stream's own text would make it copy on every chunk.
    m_answer.append(QStringView(answerSoFar).sliced(m_answer.size()));
    const qsizetype index = answerIndex();
    if (index >= 0)
        m_state->updateMessageContent(index, m_answer);
}

void FollowUpRun::finish(std::exception_ptr error, AnswerEnd end)
{
    const qsizetype index = answerIndex();
    if (index < 0) {
        // The conversation it belonged to is gone, and so are its loading and error.
        Q_EMIT finished();
        return;
    }
    if (error) {
        // The question stays; its partial or empty answer goes.
        QList<ConversationMessage> conversation = m_state->conversationHistory();
        conversation.removeAt(index);
        m_state->setConversationHistory(conversation);
        m_state->setError(failureMessage(error));
        m_state->setErrorDetails(failureDetails(error));
    } else {
        m_state->updateMessageContent(index, m_answer);
        m_state->setNote(answerEndNote(end));
    }
    m_state->setIsLoading(false);
    Q_EMIT finished();
}
