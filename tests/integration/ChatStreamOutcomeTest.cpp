// How a stream ends: the service's errors inside the stream, bodies that are no event stream,
// finish reasons, and the reasoning of thinking models.

#include "integration/ChatClientFixture.h"

using namespace StandInScript;

namespace {

struct OutcomeCase
{
    const char *name;
    QJsonArray steps;
    QStringList updates;
    QString error;
    AnswerEnd end = AnswerEnd::complete;
    QJsonObject headers = {};
};

class StreamOutcome : public ChatClientTest, public testing::WithParamInterface<OutcomeCase>
{
};

const QString apiError = QStringLiteral("BrimlarkError: API error: ");

} // namespace

TEST_P(StreamOutcome, EndsAsTheServiceSaid)
{
    QJsonObject script = stream(GetParam().steps);
    if (!GetParam().headers.isEmpty())
        script["headers"] = GetParam().headers;
    server().enqueue(script);
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, GetParam().updates);
    EXPECT_EQ(outcome.error, GetParam().error);
    if (GetParam().error == "none") {
        EXPECT_EQ(outcome.end, GetParam().end);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamOutcome,
    testing::Values(
        // OpenAI and OpenRouter: an error beside the choices, after some tokens; no [DONE].
        OutcomeCase { "ErrorBesideChoices",
                      { send(contentEvent("Half an ")),
                        send(R"(data: {"choices":[{"index":0,"delta":{},"finish_reason":null}],)"
                             R"("error":{"message":"Upstream provider failed","code":502}})"
                             "\n\n") },
                      { "Half an " },
                      apiError + "Upstream provider failed" },
        // llama.cpp: the error alone, with a type and a code but no message.
        OutcomeCase { "ErrorAlone",
                      { send(contentEvent("A")),
                        send(R"(data: {"error":{"type":"server_error","code":500}})"
                             "\n\n") },
                      { "A" },
                      apiError + "server_error" },
        OutcomeCase { "ErrorWithOnlyACode",
                      { send(R"(data: {"error":{"code":"context_length_exceeded"}})"
                             "\n\n") },
                      {},
                      apiError + "context_length_exceeded" },
        // An SSE error event, whatever its data looks like.
        OutcomeCase { "ErrorEvent",
                      { send(contentEvent("A")),
                        send("event: error\ndata: {\"message\":\"Model overloaded\"}\n\n"),
                        send(contentEvent("B")) },
                      { "A" },
                      apiError + "Model overloaded" },
        OutcomeCase { "ErrorEventWithAnErrorObject",
                      { send("event: error\ndata: {\"error\":{\"message\":\"Quota\"}}\n\n") },
                      {},
                      apiError + "Quota" },
        OutcomeCase { "ErrorEventWithText",
                      { send("event: error\ndata: the backend went away\n\n") },
                      {},
                      apiError + "the backend went away" },
        // An event named otherwise is no error, and the name ends with its event.
        OutcomeCase { "OtherEventNames",
                      { send("event: error\n\n"), send("event: message\n" + contentEvent("A")),
                        send(doneEvent()) },
                      { "A", "A" },
                      "none" },
        // A 200 that is no event stream at all.
        OutcomeCase { "JsonErrorInsteadOfAStream",
                      { send("{\n  \"error\": {\n    \"message\": \"Invalid model\"\n  }\n}\n") },
                      {},
                      apiError + "Invalid model",
                      AnswerEnd::complete,
                      { { "Content-Type", "application/json" } } },
        OutcomeCase { "HtmlPageInsteadOfAStream",
                      { send("<!DOCTYPE html>\n<html><body>Sign in to the Wi-Fi</body></html>") },
                      {},
                      "BrimlarkError: Invalid response from API",
                      AnswerEnd::complete,
                      { { "Content-Type", "text/html" } } },
        // Finish reasons and their notes.
        OutcomeCase { "FinishedByLength",
                      { send(contentEvent("A")),
                        send(R"(data: {"choices":[{"delta":{},"finish_reason":"length"}]})"
                             "\n\n"),
                        send(doneEvent()) },
                      { "A", "A" },
                      "none",
                      AnswerEnd::lengthLimit },
        OutcomeCase { "FinishedByContentFilter",
                      { send(contentEvent("A")),
                        send(R"(data: {"choices":[{"delta":{},"finish_reason":"content_filter"}]})"
                             "\n\n") },
                      { "A", "A" },
                      "none",
                      AnswerEnd::contentFilter },
        // A finish reason without [DONE] is a complete answer too.
        OutcomeCase { "FinishedByStop",
                      { send(contentEvent("A")),
                        send(R"(data: {"choices":[{"delta":{},"finish_reason":"stop"}]})"
                             "\n\n") },
                      { "A", "A" },
                      "none" }),
    [](const testing::TestParamInfo<OutcomeCase> &info) { return info.param.name; });

TEST_F(ChatClientTest, ReasoningIsReportedWhileTheAnswerIsEmptyAndNeverJoinsIt)
{
    const auto thinking = [](const char *key, const char *thought) {
        return QStringLiteral(
                   "data: {\"choices\":[{\"delta\":{\"content\":\"\",\"%1\":\"%2\"}}]}\n\n")
            .arg(key, thought);
    };
    // Ollama's "reasoning" and LM Studio's and DeepSeek's "reasoning_content", each with an
    // empty content; reasoning after the answer has begun is not reported.
    server().enqueue(stream(
        { send(thinking("reasoning", "Let me see")), send(thinking("reasoning_content", "hmm")),
          send(contentEvent("Answer")), send(thinking("reasoning", "more")), send(doneEvent()) }));
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.reasoningCalls, 2);
    EXPECT_EQ(outcome.updates, (QStringList { "", "", "Answer", "Answer", "Answer" }));
}
