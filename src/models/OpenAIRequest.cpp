#include "models/OpenAIRequest.h"

#include <nlohmann/json.hpp>

QByteArray OpenAIRequest::toJson() const
{
    nlohmann::json messageArray = nlohmann::json::array();
    for (const Message &message : messages) {
        messageArray.push_back({ { "role", message.role.toStdString() },
                                 { "content", message.content.toStdString() } });
    }
    const nlohmann::json body = {
        { "model", model.toStdString() },
        { "messages", std::move(messageArray) },
        { "max_tokens", maxTokens },
        { "stream", stream },
    };
    // QString always holds valid UTF-16 apart from lone surrogates, which toStdString turns into
    // U+FFFD, so dump() cannot meet invalid UTF-8 here; it would throw type_error if it did.
    return QByteArray::fromStdString(body.dump());
}
