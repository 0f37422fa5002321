#include "models/StreamChunkDecoder.h"

#include <simdjson.h>

#include <cstring>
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

// The readers of single values are forced inline into the field loops: a call costs about as
// much as reading a short value.
[[gnu::always_inline]] inline bool isNullLiteral(od::value &value)
{
    bool isNull = false;
    return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
}

// A getter that met a value of another type leaves it unread, so null can still be tried.
[[gnu::always_inline]] inline bool isNullInstead(simdjson::error_code error, od::value &value)
{
    return error == simdjson::INCORRECT_TYPE && isNullLiteral(value);
}

// What a reader made of one field: whether its value was valid, or null when the key is none
// that the reader knows (and the value is then only validated).
using FieldRead = std::optional<bool>;

bool validate(od::value &value);

// Whether a field's key holds an escape sequence: a backslash between the key's opening quote
// and its value (only the closing quote, blanks and ':' lie between those two).
[[gnu::always_inline]] inline bool hasEscapedKey(od::field &field)
{
    const char *const key = field.key().raw();
    const char *const value = field.value().raw_json_token().data();
    return std::memchr(key, '\\', size_t(value - key)) != nullptr;
}

// Calls readField(key, value) for every field of the object, in document order. The key is
// compared in place, as it stands between its quotes; a key that the reader does not know so
// is unescaped if it holds escapes, as it may spell a known one (and its escapes must be valid).
template<typename ReadField> bool forEachField(od::object &object, ReadField readField)
{
    for (auto result : object) {
        od::field field;
        if (std::move(result).get(field) != simdjson::SUCCESS)
            return false;
        FieldRead read = readField(field.key(), field.value());
        if (!read && hasEscapedKey(field)) {
            std::string_view key;
            if (field.unescaped_key().get(key) != simdjson::SUCCESS)
                return false;
            read = readField(key, field.value());
        }
        // The values of unknown keys are mostly null ("logprobs", "usage"), which is tried
        // before the dispatch on the type.
        if (!(read ? *read : isNullLiteral(field.value()) || validate(field.value())))
            return false;
    }
    return true;
}

bool validateArray(od::value &value)
{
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

bool validateObject(od::value &value)
{
    od::object object;
    return value.get_object().get(object) == simdjson::SUCCESS
        && forEachField(object, [](const auto &, od::value &) -> FieldRead { return {}; });
}

// Reads every value it is given to the end, so that a malformed value fails the chunk even
// under a key that is not read.
bool validate(od::value &value)
{
    od::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return false;
    switch (type) {
    case od::json_type::object:
        return validateObject(value);
    case od::json_type::array:
        return validateArray(value);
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
[[gnu::always_inline]] inline bool readString(od::value &value,
                                              std::optional<std::string_view> &out)
{
    std::string_view text;
    const simdjson::error_code error = value.get_string().get(text);
    if (error != simdjson::SUCCESS)
        return isNullInstead(error, value);
    out = text;
    return true;
}

[[gnu::always_inline]] inline bool readInteger(od::value &value, std::optional<qint64> &out)
{
    // A fraction or an exponent ("1.5", "1e3") is not an integer, nor is anything beyond the
    // signed 64-bit range.
    int64_t number = 0;
    const simdjson::error_code error = value.get_int64().get(number);
    if (error != simdjson::SUCCESS)
        return isNullInstead(error, value);
    out = number;
    return true;
}

bool readReasoning(od::value &value, bool &hasReasoning)
{
    // Not a key of the wire format: any value is accepted, only a non-empty text counts.
    std::string_view text;
    const simdjson::error_code error = value.get_string().get(text);
    if (error == simdjson::INCORRECT_TYPE)
        return validate(value);
    hasReasoning = hasReasoning || (error == simdjson::SUCCESS && !text.empty());
    return error == simdjson::SUCCESS;
}

bool readDelta(od::value &value, std::optional<StreamChunkDecoder::Delta> &out)
{
    od::object object;
    const simdjson::error_code error = value.get_object().get(object);
    if (error != simdjson::SUCCESS)
        return isNullInstead(error, value);
    // Built from a value: clang does not see the nested type as default-constructible here.
    StreamChunkDecoder::Delta &delta = out.emplace(StreamChunkDecoder::Delta());
    return forEachField(object, [&delta](const auto &key, od::value &field) -> FieldRead {
        if (key == "content")
            return readString(field, delta.content);
        if (key == "role")
            return readString(field, delta.role);
        if (key == "reasoning" || key == "reasoning_content")
            return readReasoning(field, delta.hasReasoning);
        return FieldRead();
    });
}

bool readChoice(od::value &value, StreamChunkDecoder::Choice &choice)
{
    // An element of "choices" must be an object; null is not.
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    return forEachField(object, [&choice](const auto &key, od::value &field) -> FieldRead {
        if (key == "delta")
            return readDelta(field, choice.delta);
        if (key == "finish_reason")
            return readString(field, choice.finishReason);
        if (key == "index")
            return readInteger(field, choice.index);
        return FieldRead();
    });
}

bool readChoices(od::value &value, Chunk &chunk)
{
    od::array array;
    const simdjson::error_code error = value.get_array().get(array);
    if (error != simdjson::SUCCESS)
        return isNullInstead(error, value);
    chunk.hasChoices = true;
    StreamChunkDecoder::Choice later; // the first choice is read in place
    for (auto result : array) {
        od::value element;
        StreamChunkDecoder::Choice &choice =
            chunk.firstChoice ? (later = {}) : chunk.firstChoice.emplace();
        if (std::move(result).get(element) != simdjson::SUCCESS || !readChoice(element, choice))
            return false;
    }
    return true;
}

QString textOf(std::optional<std::string_view> text)
{
    return text ? QString::fromUtf8(text->data(), qsizetype(text->size())) : QString();
}

// The "error" of OpenAI-style services: an object with "message", "type" and "code", or (some
// local servers) a plain text. Not a key of the chunk record, so other types are ignored.
bool readError(od::value &value, Chunk &chunk)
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
    od::object object;
    const bool valid =
        value.get_object().get(object) == simdjson::SUCCESS
        && forEachField(object, [&](const auto &key, od::value &field) -> FieldRead {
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
               return FieldRead();
           });
    if (!message || message->empty())
        message = kind;
    chunk.error = message && !message->empty() ? textOf(message) : code;
    return valid;
}

bool readChunk(od::document &document, Chunk &chunk)
{
    od::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS)
        return false;
    const bool valid = forEachField(object, [&](const auto &key, od::value &value) -> FieldRead {
        if (key == "choices")
            return readChoices(value, chunk);
        if (key == "id")
            return readString(value, chunk.id);
        if (key == "object")
            return readString(value, chunk.object);
        if (key == "created")
            return readInteger(value, chunk.created);
        if (key == "model")
            return readString(value, chunk.model);
        if (key == "error")
            return readError(value, chunk);
        if (key == "message" && typeOf(value) == od::json_type::string)
            return readString(value, chunk.message);
        return FieldRead();
    });
    // Nothing may follow the object.
    const char *rest = nullptr;
    return valid && document.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
}

} // namespace

StreamChunkDecoder::StreamChunkDecoder()
    : m_parser(std::make_unique<Parser>())
{ }

StreamChunkDecoder::~StreamChunkDecoder() = default;

const qsizetype StreamChunkDecoder::paddingBytes = simdjson::SIMDJSON_PADDING;

const StreamChunkDecoder::Chunk *
StreamChunkDecoder::decode(QByteArrayView json, InvalidUtf8 invalidUtf8, qsizetype readableAfter)
{
    const size_t length = size_t(json.size());
    const char *start = json.data();
    size_t capacity = length + size_t(readableAfter);
    if (readableAfter < paddingBytes) {
        // The parser reads ahead in wide steps: it needs readable bytes past the end.
        std::vector<char> &input = m_parser->input;
        if (input.size() < length + simdjson::SIMDJSON_PADDING)
            input.resize(length + simdjson::SIMDJSON_PADDING);
        std::copy(json.begin(), json.end(), input.begin());
        start = input.data();
        capacity = input.size();
    }
    od::document document;
    const simdjson::error_code error =
        m_parser->parser.iterate(start, length, capacity).get(document);
    if (error == simdjson::UTF8_ERROR && invalidUtf8 == InvalidUtf8::becomesReplacementCharacter)
        return decode(QString::fromUtf8(json).toUtf8(), InvalidUtf8::failsTheChunk);
    if (error != simdjson::SUCCESS)
        return nullptr;
    m_chunk = Chunk();
    return readChunk(document, m_chunk) ? &m_chunk : nullptr;
}
