#pragma once

#include "app/FollowUpChatClient.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <exception>

class ConversationMessage;
class PopupState;

// One follow-up question about the popup's text: the question and its streamed answer join the
// popup's conversation; the key is read, asynchronously, for each question. It is never
// cancelled and runs to its end even when the popup closes; once a new popup has replaced the
// conversation, it changes nothing more.
class FollowUpRun : public QObject
{
    Q_OBJECT
public:
    FollowUpRun(FollowUpChatClient chatClient, PopupState &state, QObject *parent = nullptr);

    // Main thread only. An empty question does nothing and finishes at once.
    void start(const QString &question);

Q_SIGNALS:
    void finished();

private:
    void streamAnswer(const QString &originalText, const QList<ConversationMessage> &conversation,
                      const KeychainManager::APIKeyRead &stored);
    void updateAnswer(const QString &answerSoFar);
    void finish(std::exception_ptr error, AnswerEnd end);
    qsizetype answerIndex() const;

    FollowUpChatClient m_chatClient;
    QPointer<PopupState> m_state;
    QUuid m_answerId;
    QString m_answer;
};
