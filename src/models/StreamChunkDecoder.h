#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

// Reads one streamed chat-completion chunk without building a document tree: it walks the JSON
// once, checks the type of every known key and keeps views of the few values the stream needs.
// A chunk fails as a whole when it is not one valid JSON object or when a known key ("id",
// "object", "created", "model", "choices"; in a choice "index", "delta", "finish_reason"; in a
// delta "role", "content") holds a value of the wrong type; null counts as absent; unknown keys
// are ignored. Views point into the decoder and stay valid until its next decode.
class StreamChunkDecoder
{
public:
    struct Delta
    {
        std::optional<std::string_view> role;
        std::optional<std::string_view> content; // UTF-8
        // A thinking model's reasoning ("reasoning" or "reasoning_content") is not empty.
        bool hasReasoning = false;
    };

    struct Choice
    {
        std::optional<qint64> index;
        std::optional<Delta> delta;
        std::optional<std::string_view> finishReason;
    };

    struct Chunk
    {
        std::optional<std::string_view> id;
        std::optional<std::string_view> object;
        std::optional<qint64> created;
        std::optional<std::string_view> model;
        bool hasChoices = false; // "choices" is an array, perhaps an empty one
        std::optional<Choice> firstChoice;
        // An "error" the service reported: its message, else its type, else its code. Empty
        // when the error says nothing.
        std::optional<QString> error;
        // A top-level "message" string, which some services send in an error event.
        std::optional<std::string_view> message;
    };

    enum class InvalidUtf8 { failsTheChunk, becomesReplacementCharacter };

    StreamChunkDecoder();
    ~StreamChunkDecoder();
    StreamChunkDecoder(const StreamChunkDecoder &) = delete;
    StreamChunkDecoder &operator=(const StreamChunkDecoder &) = delete;

    // The chunk in `json`, or null when it fails. When at least `paddingBytes` bytes after
    // `json` may be read (`readableAfter`), the chunk is read where it lies instead of from a
    // copy.
    const Chunk *decode(QByteArrayView json, InvalidUtf8 invalidUtf8, qsizetype readableAfter = 0);

    static const qsizetype paddingBytes;

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    Chunk m_chunk;
};
