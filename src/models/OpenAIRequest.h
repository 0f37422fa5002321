#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The body of one chat-completion request.
struct OpenAIRequest
{
    struct Message
    {
        QString role;
        QString content;

        friend bool operator==(const Message &, const Message &) = default;
    };

    QString model;
    QList<Message> messages;
    qint64 maxTokens = 0;
    bool stream = false;

    friend bool operator==(const OpenAIRequest &, const OpenAIRequest &) = default;

    // UTF-8 JSON with exactly the keys "model", "messages", "max_tokens" and "stream".
    QByteArray toJson() const;
};
