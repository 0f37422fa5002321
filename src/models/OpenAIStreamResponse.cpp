#include "models/OpenAIStreamResponse.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Thrown inside the decoder only, when a known key holds a value of the wrong type.
struct WrongType
{
};

const Json *field(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

std::optional<QString> stringField(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw WrongType();
    const auto &text = value->get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<qint64> integerField(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (!value)
        return std::nullopt;
    // A number with a fraction or an exponent ("1.5", "1e3") is not an integer; nor is an
    // unsigned value beyond the signed 64-bit range.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<qint64>();
    if (value->is_number_unsigned()) {
        const auto number = value->get<quint64>();
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(number);
    }
    throw WrongType();
}

const Json *objectField(const Json &object, const char *key)
{
    const Json *value = field(object, key);
    if (value && !value->is_object())
        throw WrongType();
    return value;
}

OpenAIStreamResponse::StreamChoice::Delta decodeDelta(const Json &object)
{
    return { stringField(object, "role"), stringField(object, "content") };
}

OpenAIStreamResponse::StreamChoice decodeChoice(const Json &object)
{
    if (!object.is_object())
        throw WrongType();
    OpenAIStreamResponse::StreamChoice choice;
    choice.index = integerField(object, "index");
    if (const Json *delta = objectField(object, "delta"))
        choice.delta = decodeDelta(*delta);
    choice.finishReason = stringField(object, "finish_reason");
    return choice;
}

} // namespace

std::optional<OpenAIStreamResponse> OpenAIStreamResponse::fromJson(QByteArrayView json)
{
    // No exceptions from the parser itself: a malformed line is an everyday event in a stream.
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!document.is_object())
        return std::nullopt; // also covers a parse failure, which yields a "discarded" value
    try {
        OpenAIStreamResponse response;
        response.id = stringField(document, "id");
        response.object = stringField(document, "object");
        response.created = integerField(document, "created");
        response.model = stringField(document, "model");
        if (const Json *choices = field(document, "choices")) {
            if (!choices->is_array())
                throw WrongType();
            QList<StreamChoice> decoded;
            decoded.reserve(qsizetype(choices->size()));
            for (const Json &choice : *choices)
                decoded.append(decodeChoice(choice));
            response.choices = std::move(decoded);
        }
        return response;
    } catch (const WrongType &) {
        return std::nullopt;
    }
}
