#include "models/StreamChunkDecoder.h"

#include <simdjson.h>

#include <vector>

namespace od = simdjson::ondemand;
using Chunk = StreamChunkDecoder::Chunk;

struct StreamChunkDecoder::Parser
{
    od::parser parser;
    std::vector<char> input; // the chunk followed by the padding the parser reads ahead into
};

namespace {

std::optional<od::json_type> typeOf(od::value &value)
{
    od::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return std::nullopt;
    return type;
}

bool isNullLiteral(od::value &value)
{
    bool isNull = false;
    return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
}

// Reads every value it is given to the end, so that a malformed value fails the chunk even
// under a key that is not read.
bool validate(od::value value)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (!type)
        return false;
    switch (*type) {
    case od::json_type::object: {
        od::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            return false;
        for (auto result : object) {
            od::field field;
            std::string_view key;
            if (std::move(result).get(field) != simdjson::SUCCESS
                || field.unescaped_key().get(key) != simdjson::SUCCESS || !validate(field.value()))
                return false;
        }
        return true;
    }
    case od::json_type::array: {
        od::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return false;
        for (auto result : array) {
            od::value element;
            if (std::move(result).get(element) != simdjson::SUCCESS || !validate(element))
                return false;
        }
        return true;
    }
    case od::json_type::string: {
        std::string_view text;
        return value.get_string().get(text) == simdjson::SUCCESS;
    }
    case od::json_type::number: {
        od::number number;
        return value.get_number().get(number) == simdjson::SUCCESS;
    }
    case od::json_type::boolean: {
        bool flag = false;
        return value.get_bool().get(flag) == simdjson::SUCCESS;
    }
    case od::json_type::null:
        return isNullLiteral(value);
    }
    return false;
}

// The readers of known keys: false when the value has the wrong type. Null reads as absent.
bool readString(od::value value, std::optional<std::string_view> &out)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (type == od::json_type::null)
        return isNullLiteral(value);
    std::string_view text;
    if (type != od::json_type::string || value.get_string().get(text) != simdjson::SUCCESS)
        return false;
    out = text;
    return true;
}

bool readInteger(od::value value, std::optional<qint64> &out)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (type == od::json_type::null)
        return isNullLiteral(value);
    // A fraction or an exponent ("1.5", "1e3") is not an integer, nor is anything beyond the
    // signed 64-bit range.
    int64_t number = 0;
    if (type != od::json_type::number || value.get_int64().get(number) != simdjson::SUCCESS)
        return false;
    out = number;
    return true;
}

template<typename ReadField> bool readObject(od::value value, bool &isPresent, ReadField readField)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (type == od::json_type::null)
        return isNullLiteral(value);
    od::object object;
    if (type != od::json_type::object || value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    isPresent = true;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) != simdjson::SUCCESS
            || field.unescaped_key().get(key) != simdjson::SUCCESS
            || !readField(key, field.value()))
            return false;
    }
    return true;
}

bool readReasoning(od::value value, bool &hasReasoning)
{
    // Not a key of the wire format: any value is accepted, only a non-empty text counts.
    if (typeOf(value) != od::json_type::string)
        return validate(value);
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        return false;
    hasReasoning = hasReasoning || !text.empty();
    return true;
}

bool readDelta(od::value value, std::optional<StreamChunkDecoder::Delta> &out)
{
    StreamChunkDecoder::Delta delta;
    bool isPresent = false;
    const bool valid =
        readObject(value, isPresent, [&delta](std::string_view key, od::value field) {
            if (key == "content")
                return readString(field, delta.content);
            if (key == "role")
                return readString(field, delta.role);
            if (key == "reasoning" || key == "reasoning_content")
                return readReasoning(field, delta.hasReasoning);
            return validate(field);
        });
    if (isPresent)
        out = delta;
    return valid;
}

bool readChoice(od::value value, StreamChunkDecoder::Choice &choice)
{
    bool isPresent = false;
    // An element of "choices" must be an object; null is not.
    if (typeOf(value) != od::json_type::object)
        return false;
    return readObject(value, isPresent, [&choice](std::string_view key, od::value field) {
        if (key == "delta")
            return readDelta(field, choice.delta);
        if (key == "finish_reason")
            return readString(field, choice.finishReason);
        if (key == "index")
            return readInteger(field, choice.index);
        return validate(field);
    });
}

bool readChoices(od::value value, Chunk &chunk, const StreamChunkDecoder::ChoiceVisitor &visitor)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (type == od::json_type::null)
        return isNullLiteral(value);
    od::array array;
    if (type != od::json_type::array || value.get_array().get(array) != simdjson::SUCCESS)
        return false;
    chunk.hasChoices = true;
    for (auto result : array) {
        od::value element;
        StreamChunkDecoder::Choice choice;
        if (std::move(result).get(element) != simdjson::SUCCESS || !readChoice(element, choice))
            return false;
        if (!chunk.firstChoice)
            chunk.firstChoice = choice;
        if (visitor)
            visitor(choice);
    }
    return true;
}

QString textOf(std::optional<std::string_view> text)
{
    return text ? QString::fromUtf8(text->data(), qsizetype(text->size())) : QString();
}

// The "error" of OpenAI-style services: an object with "message", "type" and "code", or (some
// local servers) a plain text. Not a key of the chunk record, so other types are ignored.
bool readError(od::value value, Chunk &chunk)
{
    const std::optional<od::json_type> type = typeOf(value);
    if (type == od::json_type::string) {
        std::optional<std::string_view> text;
        if (!readString(value, text))
            return false;
        chunk.error = textOf(text);
        return true;
    }
    if (type != od::json_type::object)
        return validate(value);
    std::optional<std::string_view> message;
    std::optional<std::string_view> kind;
    QString code;
    bool isPresent = false;
    const bool valid = readObject(value, isPresent, [&](std::string_view key, od::value field) {
        if (key == "message" && typeOf(field) == od::json_type::string)
            return readString(field, message);
        if (key == "type" && typeOf(field) == od::json_type::string)
            return readString(field, kind);
        if (key == "code") {
            std::optional<std::string_view> text;
            std::optional<qint64> number;
            if (typeOf(field) == od::json_type::string && readString(field, text)) {
                code = textOf(text);
                return true;
            }
            if (typeOf(field) == od::json_type::number && readInteger(field, number)) {
                code = QString::number(*number);
                return true;
            }
        }
        return validate(field);
    });
    if (!message || message->empty())
        message = kind;
    chunk.error = message && !message->empty() ? textOf(message) : code;
    return valid;
}

bool readChunk(od::document &document, Chunk &chunk,
               const StreamChunkDecoder::ChoiceVisitor &visitor)
{
    od::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS)
        return false;
    for (auto result : object) {
        od::field field;
        std::string_view key;
        if (std::move(result).get(field) != simdjson::SUCCESS
            || field.unescaped_key().get(key) != simdjson::SUCCESS)
            return false;
        od::value value = field.value();
        bool valid = false;
        if (key == "choices")
            valid = readChoices(value, chunk, visitor);
        else if (key == "id")
            valid = readString(value, chunk.id);
        else if (key == "object")
            valid = readString(value, chunk.object);
        else if (key == "created")
            valid = readInteger(value, chunk.created);
        else if (key == "model")
            valid = readString(value, chunk.model);
        else if (key == "error")
            valid = readError(value, chunk);
        else if (key == "message" && typeOf(value) == od::json_type::string)
            valid = readString(value, chunk.message);
        else
            valid = validate(value);
        if (!valid)
            return false;
    }
    // Nothing may follow the object.
    const char *rest = nullptr;
    return document.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
}

} // namespace

StreamChunkDecoder::StreamChunkDecoder()
    : m_parser(std::make_unique<Parser>())
{ }

StreamChunkDecoder::~StreamChunkDecoder() = default;

const StreamChunkDecoder::Chunk *StreamChunkDecoder::decode(QByteArrayView json,
                                                            InvalidUtf8 invalidUtf8,
                                                            const ChoiceVisitor &eachChoice)
{
    QByteArray repaired;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<char> &input = m_parser->input;
        const size_t length = size_t(json.size());
        if (input.size() < length + simdjson::SIMDJSON_PADDING)
            input.resize(length + simdjson::SIMDJSON_PADDING);
        std::copy(json.begin(), json.end(), input.begin());
        od::document document;
        const simdjson::error_code error =
            m_parser->parser.iterate(input.data(), length, input.size()).get(document);
        if (error == simdjson::UTF8_ERROR && attempt == 0
            && invalidUtf8 == InvalidUtf8::becomesReplacementCharacter) {
            repaired = QString::fromUtf8(json).toUtf8();
            json = repaired;
            continue;
        }
        if (error != simdjson::SUCCESS)
            return nullptr;
        m_chunk = Chunk();
        return readChunk(document, m_chunk, eachChoice) ? &m_chunk : nullptr;
    }
    return nullptr;
}
