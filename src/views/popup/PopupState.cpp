#include "views/popup/PopupState.h"

PopupState::PopupState(QObject *parent)
    : QObject(parent)
{ }

void PopupState::setContent(const PopupContent &content)
{
    setOriginalText(content.originalText);
    setExplanation(content.explanation);
    setIsLoading(content.isLoading);
    setIsThinking(content.isThinking);
    setError(content.error);
    setErrorDetails(content.errorDetails);
    setNote(content.note);
}

void PopupState::setOriginalText(const QString &originalText)
{
    m_content.originalText = originalText;
    Q_EMIT originalTextChanged();
}

void PopupState::setExplanation(const std::optional<QString> &explanation)
{
    m_content.explanation = explanation;
    Q_EMIT explanationChanged();
}

void PopupState::setIsLoading(bool isLoading)
{
    m_content.isLoading = isLoading;
    Q_EMIT isLoadingChanged();
}

void PopupState::setIsThinking(bool isThinking)
{
    m_content.isThinking = isThinking;
    Q_EMIT isThinkingChanged();
}

void PopupState::setError(const std::optional<QString> &error)
{
    m_content.error = error;
    Q_EMIT errorChanged();
}

void PopupState::setErrorDetails(const QString &errorDetails)
{
    m_content.errorDetails = errorDetails;
    Q_EMIT errorDetailsChanged();
}

void PopupState::setNote(const std::optional<QString> &note)
{
    m_content.note = note;
    Q_EMIT noteChanged();
}

void PopupState::setConversationHistory(const QList<ConversationMessage> &conversationHistory)
{
    m_conversationHistory = conversationHistory;
    Q_EMIT conversationHistoryChanged();
}

void PopupState::setReplaceUnavailableReason(const QString &reason)
{
    m_replaceUnavailableReason = reason;
    Q_EMIT replaceUnavailableReasonChanged();
}

void PopupState::setIsReplacing(bool isReplacing)
{
    m_isReplacing = isReplacing;
    Q_EMIT isReplacingChanged();
}

void PopupState::addMessage(const QString &role, const QString &content)
{
    m_conversationHistory.append(ConversationMessage(role, content));
    Q_EMIT conversationHistoryChanged();
}

void PopupState::updateMessageContent(qsizetype index, const QString &content)
{
    if (index < 0 || index >= m_conversationHistory.size())
        return;
    m_conversationHistory[index].setContent(content);
    Q_EMIT conversationHistoryChanged();
}
