#include "app/FollowUpRequest.h"

#include "network/OpenAIAPIService.h"

QString followUpSystemPrompt(const QString &originalText)
{
    return QStringLiteral("You are a helpful assistant that explains text. The user originally "
                          "asked about the following text:\n\n\"")
        + originalText
        + QStringLiteral("\"\n\nContinue the conversation and answer any follow-up questions "
                         "about this text.");
}

OpenAIRequest makeFollowUpRequest(const QString &model, const QString &originalText,
                                  const QList<ConversationMessage> &conversation)
{
    OpenAIRequest request;
    request.model = model;
    request.messages.append({ QStringLiteral("system"), followUpSystemPrompt(originalText) });
    for (const ConversationMessage &message : conversation)
        request.messages.append({ message.role(), message.content() });
    request.maxTokens = OpenAIAPIService::maxTokens;
    request.stream = true;
    return request;
}
