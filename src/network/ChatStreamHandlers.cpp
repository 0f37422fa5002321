#include "network/ChatStreamHandlers.h"

std::optional<QString> answerEndNote(AnswerEnd end)
{
    switch (end) {
    case AnswerEnd::complete:
        return std::nullopt;
    case AnswerEnd::cutOff:
        return QStringLiteral("The answer was cut off before the service finished.");
    case AnswerEnd::lengthLimit:
        return QStringLiteral("The answer reached the length limit.");
    case AnswerEnd::contentFilter:
        return QStringLiteral("The service stopped the answer (content filter).");
    case AnswerEnd::tooLong:
        return QStringLiteral("The answer was too long and was cut.");
    }
    return std::nullopt;
}
