#include "models/OpenAIStreamResponse.h"

#include "models/StreamChunkDecoder.h"

namespace {

std::optional<QString> text(std::optional<std::string_view> view)
{
    if (!view)
        return std::nullopt;
    return QString::fromUtf8(view->data(), qsizetype(view->size()));
}

} // namespace

std::optional<OpenAIStreamResponse> OpenAIStreamResponse::fromJson(QByteArrayView json)
{
    QList<StreamChoice> choices;
    StreamChunkDecoder decoder;
    const StreamChunkDecoder::Chunk *chunk = decoder.decode(
        json, StreamChunkDecoder::InvalidUtf8::failsTheChunk,
        [&choices](const StreamChunkDecoder::Choice &choice) {
            StreamChoice decoded { choice.index, std::nullopt, text(choice.finishReason) };
            if (choice.delta)
                decoded.delta =
                    StreamChoice::Delta { text(choice.delta->role), text(choice.delta->content) };
            choices.append(decoded);
        });
    if (!chunk)
        return std::nullopt;
    OpenAIStreamResponse response { text(chunk->id), text(chunk->object), chunk->created,
                                    text(chunk->model), std::nullopt };
    if (chunk->hasChoices)
        response.choices = std::move(choices);
    return response;
}
