#pragma once

#include "models/OpenAIRequest.h"
#include "views/popup/ConversationMessage.h"

#include <QList>
#include <QString>

// The system message of every follow-up: it names the text the user first asked about,
// between double quotes, unchanged (quotes inside it are not escaped).
QString followUpSystemPrompt(const QString &originalText);

// The request of a follow-up: the system message, then `conversation` (the first answer, the
// earlier questions and answers, and the new question) in order.
OpenAIRequest makeFollowUpRequest(const QString &model, const QString &originalText,
                                  const QList<ConversationMessage> &conversation);
