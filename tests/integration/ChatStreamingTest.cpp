#include "integration/ChatClientFixture.h"

#include <QJsonDocument>

using namespace StandInScript;

namespace {

QString chunkWithChoices(const QString &choicesJson)
{
    return "data: {\"choices\":" + choicesJson + "}\n\n";
}

struct StreamCase
{
    const char *name;
    QJsonArray steps;
    QStringList updates;
    QString framing = QStringLiteral("chunked");
};

} // namespace

TEST_F(ChatClientTest, SendsThePostWithBothHeadersAndTheRequestBody)
{
    server().enqueue(
        stream({ send(contentEvent("A")), send(contentEvent("B")), send(doneEvent()) }));
    const Outcome outcome = runStream(*m_service, " sk-proj key\t ");
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.updates, (QStringList { "A", "AB", "AB" }));

    const QJsonArray requests = newRequests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject received = requests.at(0).toObject();
    EXPECT_EQ(received.value("method"), "POST");
    EXPECT_EQ(received.value("path"), "/v1/chat/completions");
    const QJsonObject headers = received.value("headers").toObject();
    // The stand-in trims header values as HTTP does; the key's inner blank must survive.
    EXPECT_EQ(headers.value("authorization"), "Bearer  sk-proj key");
    EXPECT_EQ(headers.value("content-type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(received.value("body").toString().toUtf8()),
              QJsonDocument::fromJson(request().toJson()));
}

class StreamParsing : public ChatClientTest, public testing::WithParamInterface<StreamCase>
{
};

TEST_P(StreamParsing, ReportsTheAnswerSoFarAfterEveryContentLine)
{
    server().enqueue(stream(GetParam().steps, GetParam().framing));
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.updates, GetParam().updates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamParsing,
    testing::Values(
        StreamCase { "RoleOnlyFirstChunk",
                     { send(roleEvent()), send(contentEvent("Hi")), send(doneEvent()) },
                     { "", "Hi", "Hi" } },
        StreamCase { "NoContentAtAll", { send(doneEvent()) }, { "" } },
        StreamCase { "EmptyBody", {}, { "" } },
        StreamCase { "DoneInTheMiddle",
                     { send(contentEvent("A")), send(doneEvent()), send(contentEvent("B")) },
                     { "A", "AB", "AB" } },
        // Servers that leave out the optional space after "data:" are read as well.
        StreamCase { "DataWithoutSpace",
                     { send("data:{\"choices\":[{\"delta\":{\"content\":\"A\"}}]}\n\n"),
                       send("data:[DONE]\n\n") },
                     { "A", "A" } },
        StreamCase { "OnlyTheFirstChoiceCounts",
                     { send(chunkWithChoices(
                         R"([{"delta":{"content":"first"}},{"delta":{"content":"second"}}])")) },
                     { "first", "first" } },
        StreamCase {
            "LinesThatAreNotChunksAreSkipped",
            { send(": keep-alive comment\n\nevent: message\nid: 7\nretry: 100\n"),
              send("data: {\"choices\":[{\"delta\":{\"content\":\"A\"}}]\n\n"), // cut JSON
              send("data: {\"created\":\"now\",\"choices\":[{\"delta\":{\"content\":\"X\"}}]}\n"),
              send("data: [1,2]\ndata: \ndata\nDATA: " + contentEvent("Y").mid(6)),
              send(chunkWithChoices("[]")), send(chunkWithChoices(R"([{"index":0}])")),
              send(chunkWithChoices(R"([{"delta":{"role":"assistant"}}])")),
              send(contentEvent("B")) },
            { "B", "B" } },
        StreamCase { "CrLfAndCrEndings",
                     { send(contentEvent("A", "\r\n")), send(contentEvent("B", "\r")),
                       send("data: [DONE]\r\n\r\n") },
                     { "A", "AB", "AB" } },
        StreamCase { "ManyLinesInOnePiece",
                     { send(contentEvent("a") + contentEvent("b") + contentEvent("c")) },
                     { "a", "ab", "abc", "abc" } },
        StreamCase { "LastLineWithoutTerminator",
                     { send(contentEvent("A")), send(contentEvent("B").trimmed()) },
                     { "A", "AB", "AB" } },
        StreamCase { "SlowStream",
                     { send(contentEvent("A")), stall(0.3), send(contentEvent("B")), stall(0.3),
                       send(contentEvent("C")) },
                     { "A", "AB", "ABC", "ABC" } },
        StreamCase { "BodyEndedByClosingTheConnection",
                     { send(contentEvent("A")), send(contentEvent("B")) },
                     { "A", "AB", "AB" },
                     "close" },
        StreamCase { "ContentLengthBody",
                     { send(contentEvent("A")), send(doneEvent()) },
                     { "A", "A" },
                     "length" }),
    [](const testing::TestParamInfo<StreamCase> &info) { return info.param.name; });

TEST_F(ChatClientTest, PiecesCutInsideLinesAndCharactersAreJoinedAgain)
{
    // "é" is two bytes and "😀" four: cut inside both, inside "data: ", and between the CR and
    // the LF of a CRLF; every piece is written separately.
    const QString event = contentEvent("é😀", "\r\n");
    const QByteArray bytes = event.toUtf8();
    const int e = int(bytes.indexOf("é"));
    const int smiley = int(bytes.indexOf("😀"));
    const int crlf = int(bytes.indexOf("\r\n"));
    server().enqueue(stream({ send(event, { 3, e + 1, smiley + 1, smiley + 3, crlf + 1, crlf + 3 }),
                              send(contentEvent("!"), { 2 }) }));
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.updates, (QStringList { "é😀", "é😀!", "é😀!" }));
}

TEST_F(ChatClientTest, InvalidUtf8InAChunkBecomesAReplacementCharacter)
{
    server().enqueue(stream({ sendBytes("data: {\"choices\":[{\"delta\":{\"content\":\"a\xff"
                                        "b\"}}]}\n\n") }));
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, (QStringList { "a\uFFFDb", "a\uFFFDb" }));
}

struct StatusCase
{
    const char *name;
    int status;
    QByteArray body;
    QString details; // the lines under "API error: HTTP n"
    QJsonObject headers = {};
};

class HttpStatus : public ChatClientTest, public testing::WithParamInterface<StatusCase>
{
};

// The fixed line stays exactly as it was; the service's own message and a hint for the common
// cases come beneath it.
TEST_P(HttpStatus, FailsWithTheFixedLineAndTheServicesOwnWords)
{
    QJsonObject script = json(GetParam().status, GetParam().body);
    QJsonObject headers = GetParam().headers;
    headers["Content-Type"] = "application/json";
    script["headers"] = headers;
    server().enqueue(script);
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, QStringList());
    QString expected = "BrimlarkError: API error: HTTP " + QString::number(GetParam().status);
    if (!GetParam().details.isEmpty())
        expected += " | " + GetParam().details;
    EXPECT_EQ(outcome.error, expected);
}

const QByteArray openAIError =
    R"({"error":{"message":"Incorrect API key provided","type":"invalid_request_error"}})";

INSTANTIATE_TEST_SUITE_P(
    Codes, HttpStatus,
    testing::Values(
        StatusCase { "Unauthorized", 401, openAIError,
                     "Incorrect API key provided\nSet a new API key from the Brimlark icon in "
                     "the system tray." },
        StatusCase { "RateLimitWithRetryAfter",
                     429,
                     R"({"error":{"message":"Rate limit reached","code":"rate_limit_exceeded"}})",
                     "Rate limit reached\nTry again in 20 seconds.",
                     { { "Retry-After", "20" } } },
        StatusCase { "QuotaWithoutRetryAfter", 429,
                     R"({"error":{"message":"You exceeded your current quota"}})",
                     "You exceeded your current quota" },
        // A pretty-printed body; the message falls back to the type when there is none.
        StatusCase { "ServerErrorWithTypeOnly", 500,
                     "{\n  \"error\": {\n    \"type\": \"server_error\"\n  }\n}\n",
                     "server_error" },
        // Ollama and some proxies send the error as a plain text.
        StatusCase { "PlainTextError", 400, R"({"error":"model 'x' not found"})",
                     "model 'x' not found" },
        // The stand-in is a server of the user's own, so a 404 points at the settings.
        StatusCase { "NotFoundOnACustomServer", 404, R"({"detail":"Not Found"})",
                     "Check the server URL and model in the settings." },
        StatusCase { "NotJson", 502, "<html><body>Bad gateway</body></html>", "" },
        StatusCase { "SuccessOtherThan200", 201, openAIError, "Incorrect API key provided" }),
    [](const testing::TestParamInfo<StatusCase> &info) { return info.param.name; });

TEST_F(ChatClientTest, AnOversizedErrorBodyIsDroppedAndOnlyTheFixedLineShows)
{
    // More than 64 KiB of a message, then silence: the client gives up at the limit and
    // closes, without waiting for the rest or the timeout.
    QJsonObject script =
        stream({ send(R"({"error":{"message":")"),
                 QJsonObject { { "send", "x" }, { "repeat", 100 * 1024 } }, stall(20) });
    script["status"] = 500;
    server().enqueue(script);
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, QStringList());
    EXPECT_EQ(outcome.error, "BrimlarkError: API error: HTTP 500");
    EXPECT_TRUE(
        server().waitForClientClose(int(server().requests().size()) - 1, std::chrono::seconds(10)));
}

TEST_F(ChatClientTest, RedirectIsAnErrorAndTheKeyIsNotForwarded)
{
    ChatStandIn elsewhere;
    ASSERT_TRUE(elsewhere.isRunning());
    QJsonObject script = json(307, "{}");
    script["headers"] =
        QJsonObject { { "Location", elsewhere.baseURL().toString() + "/chat/completions" },
                      { "Content-Type", "application/json" } };
    server().enqueue(script);
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.error, "BrimlarkError: API error: HTTP 307");
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(ChatClientTest, AKeyTheServiceQuotesBackIsNeverShown)
{
    const QString key = QStringLiteral("sk-proj-quoted-back-1234");
    server().enqueue(json(
        401, R"({"error":{"message":"Incorrect API key provided: )" + key.toUtf8() + R"(."}})"));
    server().enqueue(
        stream({ send("data: {\"error\":{\"message\":\"bad key " + key + "\"}}\n\n") }));
    for (int run = 0; run < 2; ++run) {
        const Outcome outcome = runStream(*m_service, key);
        EXPECT_FALSE(outcome.error.contains(key)) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains("[API key]")) << outcome.error.toStdString();
    }
}
