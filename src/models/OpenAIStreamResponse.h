#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One chunk of a streamed chat-completion answer. Every field is optional: an absent key and a
// null value both read as absent.
struct OpenAIStreamResponse
{
    struct StreamChoice
    {
        struct Delta
        {
            std::optional<QString> role;
            std::optional<QString> content;

            friend bool operator==(const Delta &, const Delta &) = default;
        };

        std::optional<qint64> index;
        std::optional<Delta> delta;
        std::optional<QString> finishReason;

        friend bool operator==(const StreamChoice &, const StreamChoice &) = default;
    };

    std::optional<QString> id;
    std::optional<QString> object;
    std::optional<qint64> created;
    std::optional<QString> model;
    std::optional<QList<StreamChoice>> choices;

    friend bool operator==(const OpenAIStreamResponse &, const OpenAIStreamResponse &) = default;

    // Reads one chunk from UTF-8 JSON. Fails (none) when the input is not a JSON object or a
    // known key holds a value of the wrong JSON type, at any level; unknown keys are ignored.
    static std::optional<OpenAIStreamResponse> fromJson(QByteArrayView json);
};
