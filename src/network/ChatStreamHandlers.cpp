#include "network/ChatStreamHandlers.h"

#include <QCoreApplication>

std::optional<QString> answerEndNote(AnswerEnd end)
{
    switch (end) {
    case AnswerEnd::complete:
        return std::nullopt;
    case AnswerEnd::cutOff:
        return QCoreApplication::translate("ChatStreamHandlers",
                                           "The answer was cut off before the service finished.");
    case AnswerEnd::lengthLimit:
        return QCoreApplication::translate("ChatStreamHandlers",
                                           "The answer reached the length limit.");
    case AnswerEnd::contentFilter:
        return QCoreApplication::translate("ChatStreamHandlers",
                                           "The service stopped the answer (content filter).");
    case AnswerEnd::tooLong:
        return QCoreApplication::translate("ChatStreamHandlers",
                                           "The answer was too long and was cut.");
    }
    return std::nullopt;
}
