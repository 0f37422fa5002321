#pragma once

#include "views/popup/ConversationMessage.h"
#include "views/popup/PopupContent.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// What the explanation popup shows. Every write announces a change, also when the new value
// equals the old one, so the view always re-renders after an update.
class PopupState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        QString originalText READ originalText WRITE setOriginalText NOTIFY originalTextChanged)
    Q_PROPERTY(std::optional<QString> explanation READ explanation WRITE setExplanation NOTIFY
                   explanationChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isThinking READ isThinking WRITE setIsThinking NOTIFY isThinkingChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(
        QString errorDetails READ errorDetails WRITE setErrorDetails NOTIFY errorDetailsChanged)
    Q_PROPERTY(std::optional<QString> note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QList<ConversationMessage> conversationHistory READ conversationHistory WRITE
                   setConversationHistory NOTIFY conversationHistoryChanged)
    Q_PROPERTY(QString replaceUnavailableReason READ replaceUnavailableReason WRITE
                   setReplaceUnavailableReason NOTIFY replaceUnavailableReasonChanged)
    Q_PROPERTY(bool isReplacing READ isReplacing WRITE setIsReplacing NOTIFY isReplacingChanged)

public:
    explicit PopupState(QObject *parent = nullptr);

    // Writes every field of `content`, each announcing its change.
    void setContent(const PopupContent &content);

    QString originalText() const { return m_content.originalText; }
    void setOriginalText(const QString &originalText);

    std::optional<QString> explanation() const { return m_content.explanation; }
    void setExplanation(const std::optional<QString> &explanation);

    bool isLoading() const { return m_content.isLoading; }
    void setIsLoading(bool isLoading);

    bool isThinking() const { return m_content.isThinking; }
    void setIsThinking(bool isThinking);

    std::optional<QString> error() const { return m_content.error; }
    void setError(const std::optional<QString> &error);

    QString errorDetails() const { return m_content.errorDetails; }
    void setErrorDetails(const QString &errorDetails);

    std::optional<QString> note() const { return m_content.note; }
    void setNote(const std::optional<QString> &note);

    QList<ConversationMessage> conversationHistory() const { return m_conversationHistory; }
    void setConversationHistory(const QList<ConversationMessage> &conversationHistory);

    // Why no answer of this popup can replace the selection it is about (a screen region, a
    // desktop that takes no typed keys); empty where "Replace Selection" is offered.
    QString replaceUnavailableReason() const { return m_replaceUnavailableReason; }
    void setReplaceUnavailableReason(const QString &reason);

    // An answer is being pasted over the selection.
    bool isReplacing() const { return m_isReplacing; }
    void setIsReplacing(bool isReplacing);

    // Appends a message with a fresh identifier.
    void addMessage(const QString &role, const QString &content);
    // Replaces the content of the message at `index`, keeping its identifier and role. An index
    // outside the conversation changes nothing and announces nothing.
    void updateMessageContent(qsizetype index, const QString &content);

Q_SIGNALS:
    void originalTextChanged();
    void explanationChanged();
    void isLoadingChanged();
    void isThinkingChanged();
    void errorChanged();
    void errorDetailsChanged();
    void noteChanged();
    void conversationHistoryChanged();
    void replaceUnavailableReasonChanged();
    void isReplacingChanged();

private:
    PopupContent m_content;
    QList<ConversationMessage> m_conversationHistory;
    QString m_replaceUnavailableReason;
    bool m_isReplacing = false;
};
