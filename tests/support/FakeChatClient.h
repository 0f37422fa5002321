#pragma once

#include "app/FollowUpChatClient.h"

#include <QList>
#include <QObject>

#include <memory>

// A chat client whose requests the test answers by hand: each call is recorded with its
// handlers, and the test feeds updates and the end into them.
class FakeChatClient
{
public:
    struct Call
    {
        OpenAIRequest request;
        QString apiKey;
        ChatStreamHandlers handlers;

        void onUpdate(const QString &answerSoFar) const { handlers.onUpdate(answerSoFar); }
        void onReasoning() const { handlers.onReasoning(); }
        void onFinished(std::exception_ptr error, AnswerEnd end = AnswerEnd::complete) const
        {
            handlers.onFinished(error, end);
        }
    };

    FollowUpChatClient client()
    {
        FollowUpChatClient client;
        client.model = [] { return QStringLiteral("gpt-4o-mini"); };
        // Answered later, as the key store does.
        client.readAPIKey = [state = m_state](QObject *context, KeychainManager::ReadHandler done) {
            QMetaObject::invokeMethod(
                context,
                [done, key = state->apiKey] {
                    done({ key, {} });
                },
                Qt::QueuedConnection);
        };
        client.streamRequest = [state = m_state](const OpenAIRequest &request,
                                                 const QString &apiKey,
                                                 ChatStreamHandlers handlers) {
            state->calls.append({ request, apiKey, std::move(handlers) });
        };
        return client;
    }

    void setAPIKey(std::optional<QString> key) { m_state->apiKey = std::move(key); }
    QList<Call> &calls() { return m_state->calls; }

private:
    struct State
    {
        std::optional<QString> apiKey = QStringLiteral("sk-test");
        QList<Call> calls;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
