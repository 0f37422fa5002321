#include "models/OpenAIRequest.h"
#include "models/StreamChunkDecoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

TEST(OpenAIRequest, WritesExactlyTheFourKeysWithTheirJsonTypes)
{
    const OpenAIRequest request {
        "gpt-4o-mini", { { "user", "Explain \"this\"\n{text} ✓" }, { "assistant", "" } }, 500, true
    };
    const auto json = nlohmann::json::parse(request.toJson().toStdString());
    const auto expected = nlohmann::json::parse(R"({
        "model": "gpt-4o-mini",
        "messages": [{"role": "user", "content": "Explain \"this\"\n{text} ✓"},
                     {"role": "assistant", "content": ""}],
        "max_tokens": 500,
        "stream": true
    })");
    EXPECT_EQ(json, expected);
    EXPECT_TRUE(json.at("max_tokens").is_number_integer());
    EXPECT_FALSE(json.contains("maxTokens"));
}

TEST(OpenAIRequest, KeepsLargeTokenCountsExactAndWritesAnEmptyMessageList)
{
    const OpenAIRequest request { "m", {}, 9007199254740993, false };
    const auto json = nlohmann::json::parse(request.toJson().toStdString());
    EXPECT_EQ(json.at("max_tokens").get<qint64>(), 9007199254740993);
    EXPECT_TRUE(json.at("messages").is_array());
    EXPECT_TRUE(json.at("messages").empty());
    EXPECT_EQ(json.at("stream"), false);
}

TEST(StreamChunkDecoderTest, ReadsAFullChunk)
{
    StreamChunkDecoder decoder;
    const StreamChunkDecoder::Chunk *chunk =
        decoder.decode(R"({"id":"c1","object":"chat.completion.chunk",
        "created":9007199254740993,"model":"gpt-4o-mini","choices":[{"index":0,
        "delta":{"role":"assistant","content":"Hi"},"finish_reason":null}]})",
                       StreamChunkDecoder::InvalidUtf8::failsTheChunk);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->id, "c1");
    EXPECT_EQ(chunk->object, "chat.completion.chunk");
    EXPECT_EQ(chunk->created, 9007199254740993);
    EXPECT_EQ(chunk->model, "gpt-4o-mini");
    EXPECT_TRUE(chunk->hasChoices);
    ASSERT_TRUE(chunk->firstChoice && chunk->firstChoice->delta);
    EXPECT_EQ(chunk->firstChoice->index, 0);
    EXPECT_EQ(chunk->firstChoice->delta->role, "assistant");
    EXPECT_EQ(chunk->firstChoice->delta->content, "Hi");
    EXPECT_EQ(chunk->firstChoice->finishReason, std::nullopt);
}

struct DecodeCase
{
    const char *name;
    const char *json;
    bool decodes;
    // Only checked when the chunk decodes: the first choice's delta content, if any.
    std::optional<QString> firstContent = std::nullopt;
};

class ChunkDecoding : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(ChunkDecoding, FollowsTheTypingRules)
{
    const DecodeCase &c = GetParam();
    StreamChunkDecoder decoder;
    const StreamChunkDecoder::Chunk *chunk =
        decoder.decode(c.json, StreamChunkDecoder::InvalidUtf8::failsTheChunk);
    ASSERT_EQ(chunk != nullptr, c.decodes);
    if (!chunk)
        return;
    std::optional<QString> content;
    if (chunk->firstChoice && chunk->firstChoice->delta && chunk->firstChoice->delta->content) {
        const std::string_view text = *chunk->firstChoice->delta->content;
        content = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    EXPECT_EQ(content, c.firstContent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkDecoding,
    testing::Values(
        DecodeCase { "OnlyChoices", R"({"choices":[{"delta":{"content":"Hi"}}]})", true, "Hi" },
        DecodeCase { "EmptyContentIsPresent",
                     R"({"choices":[{"delta":{"role":"assistant","content":""}}]})", true, "" },
        DecodeCase { "FinishWithEmptyDelta", R"({"choices":[{"delta":{},"finish_reason":"stop"}]})",
                     true },
        DecodeCase { "NullsAreAbsent",
                     R"({"id":null,"created":null,"choices":[{"index":null,"delta":
                      {"content":null,"role":null},"finish_reason":null}]})",
                     true },
        DecodeCase { "NullChoices", R"({"choices":null})", true },
        DecodeCase { "EmptyObject", "{}", true },
        DecodeCase { "UnknownKeysAtEveryLevel",
                     R"({"usage":{"x":1},"system_fingerprint":7,"choices":[{"logprobs":[1],
                      "delta":{"content":"A","tool_calls":{"a":true}},"extra":"x"}]})",
                     true, "A" },
        DecodeCase { "CreatedAsText", R"({"created":"1700000000","choices":[]})", false },
        DecodeCase { "CreatedWithFraction", R"({"created":1.5})", false },
        DecodeCase { "CreatedBeyondInt64", R"({"created":18446744073709551615})", false },
        DecodeCase { "ChoicesAsObject", R"({"choices":{"delta":{"content":"A"}}})", false },
        DecodeCase { "ContentAsNumber", R"({"choices":[{"delta":{"content":5}}]})", false },
        DecodeCase { "DeltaAsString", R"({"choices":[{"delta":"A"}]})", false },
        DecodeCase { "IndexAsText", R"({"choices":[{"index":"0","delta":{"content":"A"}}]})",
                     false },
        DecodeCase { "FinishReasonAsBoolean", R"({"choices":[{"finish_reason":false}]})", false },
        DecodeCase { "OneBadChoiceFailsAll",
                     R"({"choices":[{"delta":{"content":"A"}},{"delta":{"role":1}}]})", false },
        DecodeCase { "ChoiceNotAnObject", R"({"choices":[{"delta":{"content":"A"}},3]})", false },
        DecodeCase { "TopLevelArray", R"([{"choices":[]}])", false },
        DecodeCase { "TopLevelString", R"("data")", false },
        DecodeCase { "Malformed", R"({"choices":[{"delta":{"content":"A"}})", false },
        // Values under keys that are not read must still be valid JSON.
        DecodeCase { "MalformedUnderAnUnknownKey",
                     R"({"usage":{"n":[1,2,tru]},"choices":[{"delta":{"content":"A"}}]})", false },
        DecodeCase { "BadNumberUnderAnUnknownKey",
                     R"({"choices":[{"logprobs":01,"delta":{"content":"A"}}]})", false },
        DecodeCase { "BadEscapeUnderAnUnknownKey",
                     R"({"x":"\q","choices":[{"delta":{"content":"A"}}]})", false },
        DecodeCase { "TwoObjects", R"({"choices":[]} {"choices":[]})", false },
        // Keys are compared after unescaping, and their escapes must be valid too.
        DecodeCase { "EscapedKey", R"({"ch\u006fices":[{"delta":{"c\u006fntent":"A"}}]})", true,
                     "A" },
        DecodeCase { "EscapedKnownKeyOfWrongType", R"({"cr\u0065ated":"1700000000"})", false },
        DecodeCase { "BadEscapeInAKey", R"({"\q":1,"choices":[{"delta":{"content":"A"}}]})",
                     false },
        DecodeCase { "Empty", "", false },
        DecodeCase { "TrailingGarbage", R"({"choices":[]} x)", false },
        DecodeCase { "InvalidUtf8", "{\"choices\":[{\"delta\":{\"content\":\"\xff\"}}]}", false },
        DecodeCase { "EscapedUnicode",
                     R"({"choices":[{"delta":{"content":"\u00e9\ud83d\ude00"}}]})", true,
                     QString::fromUtf8("é😀") }),
    [](const testing::TestParamInfo<DecodeCase> &info) { return info.param.name; });

TEST(StreamChunkDecoderTest, ReadsTheErrorAndTheReasoningOfAChunk)
{
    struct Case
    {
        const char *json;
        std::optional<QString> error;
        bool hasReasoning = false;
    };
    const Case cases[] = {
        { R"({"error":{"message":"Overloaded","type":"server_error","code":503}})",
          QStringLiteral("Overloaded") },
        { R"({"error":{"message":"","type":"server_error"}})", QStringLiteral("server_error") },
        { R"({"error":{"code":429}})", QStringLiteral("429") },
        { R"({"error":{}})", QString() },
        { R"({"error":"model not found"})", QStringLiteral("model not found") },
        { R"({"error":null,"choices":[]})", std::nullopt },
        { R"({"choices":[{"delta":{"content":"","reasoning":"Let me think"}}]})", std::nullopt,
          true },
        { R"({"choices":[{"delta":{"reasoning_content":"hmm"}}]})", std::nullopt, true },
        { R"({"choices":[{"delta":{"content":"A","reasoning":""}}]})", std::nullopt, false },
        // Not keys of the wire format: another type is ignored, not a failure.
        { R"({"choices":[{"delta":{"reasoning":{"text":"x"}}}]})", std::nullopt, false },
    };
    StreamChunkDecoder decoder;
    for (const Case &c : cases) {
        const StreamChunkDecoder::Chunk *chunk =
            decoder.decode(c.json, StreamChunkDecoder::InvalidUtf8::failsTheChunk);
        ASSERT_NE(chunk, nullptr) << c.json;
        EXPECT_EQ(chunk->error, c.error) << c.json;
        const bool hasReasoning = chunk->firstChoice && chunk->firstChoice->delta
            && chunk->firstChoice->delta->hasReasoning;
        EXPECT_EQ(hasReasoning, c.hasReasoning) << c.json;
    }
}

TEST(StreamChunkDecoderTest, InvalidUtf8CanBecomeAReplacementCharacter)
{
    StreamChunkDecoder decoder;
    const QByteArray json = "{\"choices\":[{\"delta\":{\"content\":\"a\xff"
                            "b\"}}]}";
    EXPECT_EQ(decoder.decode(json, StreamChunkDecoder::InvalidUtf8::failsTheChunk), nullptr);
    const StreamChunkDecoder::Chunk *chunk =
        decoder.decode(json, StreamChunkDecoder::InvalidUtf8::becomesReplacementCharacter);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(*chunk->firstChoice->delta->content,
              "a\xEF\xBF\xBD"
              "b");
}

TEST(StreamChunkDecoderTest, ReadsAChunkWhereItLiesAndNotPastItsEnd)
{
    StreamChunkDecoder decoder;
    const auto decodeFollowedBy = [&decoder](QByteArrayView json, QByteArrayView after) {
        const QByteArray buffer = json.toByteArray() + after.toByteArray()
            + QByteArray(StreamChunkDecoder::paddingBytes, ' ');
        const StreamChunkDecoder::Chunk *chunk =
            decoder.decode(QByteArrayView(buffer).first(json.size()),
                           StreamChunkDecoder::InvalidUtf8::becomesReplacementCharacter,
                           buffer.size() - json.size());
        return chunk && chunk->firstChoice && chunk->firstChoice->delta
                && chunk->firstChoice->delta->content
            ? std::optional<std::string>(*chunk->firstChoice->delta->content)
            : std::nullopt;
    };
    EXPECT_EQ(decodeFollowedBy(R"({"choices":[{"delta":{"content":"Hi"}}]})", "\n\ndata: {"), "Hi");
    // What follows the chunk is not part of it, even where it would complete it.
    EXPECT_EQ(decodeFollowedBy(R"({"choices":[{"delta":{"content":"Hi"})", "}]}"), std::nullopt);
    EXPECT_EQ(decodeFollowedBy(R"({"choices":[{"delta":{"content":"Hi)", R"("}}]})"), std::nullopt);
    // A repaired chunk is read from the repair, not from where the original lies.
    EXPECT_EQ(decodeFollowedBy("{\"choices\":[{\"delta\":{\"content\":\"\xff\"}}]}", "x"),
              "\xEF\xBF\xBD");
}
