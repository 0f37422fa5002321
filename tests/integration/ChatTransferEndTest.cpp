#include "integration/ChatClientFixture.h"

#include "network/TransportError.h"
#include "support/SyncKeychain.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace StandInScript;
using namespace std::chrono_literals;

namespace {

int lastRequestIndex(ChatStandIn &server)
{
    return int(server.requests().size()) - 1;
}

} // namespace

TEST_F(ChatClientTest, CancellingInsideAnUpdateStopsAtOnceAndClosesTheConnection)
{
    // Three content lines arrive in one piece; cancelling on the first must stop the rest.
    server().enqueue(stream({ send(contentEvent("A") + contentEvent("B") + contentEvent("C")),
                              stall(20), send(contentEvent("D")) }));
    const Outcome outcome =
        runStream(*m_service, "sk-test", [](const CancellationToken &token) { token.cancel(); });
    EXPECT_EQ(outcome.updates, QStringList { "A" });
    EXPECT_EQ(outcome.error, "CancelledError");
    EXPECT_TRUE(server().waitForClientClose(lastRequestIndex(server()), 10s));
}

TEST_F(ChatClientTest, CancellingDuringAStallEndsWithCancelledErrorAndNoFurtherUpdate)
{
    server().enqueue(stream({ send(contentEvent("A")), stall(20), send(contentEvent("B")) }));
    auto updates = std::make_shared<QStringList>();
    auto error = std::make_shared<QString>();
    CancellationToken token;
    m_service->streamRequest(
        request(), "sk-test", token,
        { .onUpdate = [updates](const QString &answer) { updates->append(answer); },
          .onReasoning = {},
          .onFinished = [error](std::exception_ptr e, AnswerEnd) { *error = describe(e); } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->isEmpty(); }, 10000));
    token.cancel();
    // abort() reports at once, inside cancel().
    EXPECT_EQ(*error, "CancelledError");
    EXPECT_TRUE(server().waitForClientClose(lastRequestIndex(server()), 10s));
    QTest::qWait(100);
    EXPECT_EQ(*updates, QStringList { "A" });
}

// The program's service goes with the program; a stream still running then ends without a word
// and without touching its reply, which the network manager has taken with it.
TEST_F(ChatClientTest, AServiceDestroyedWhileStreamingEndsQuietly)
{
    server().enqueue(stream({ send(contentEvent("A")), stall(20), send(contentEvent("B")) }));
    auto service = std::make_unique<OpenAIAPIService>(standInConfiguration(), *m_keychain);
    auto updates = std::make_shared<QStringList>();
    auto finished = std::make_shared<bool>(false);
    service->streamRequest(
        request(), "sk-test", CancellationToken(),
        { .onUpdate = [updates](const QString &answer) { updates->append(answer); },
          .onReasoning = {},
          .onFinished = [finished](std::exception_ptr, AnswerEnd) { *finished = true; } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->isEmpty(); }, 10000));
    service.reset();
    EXPECT_TRUE(server().waitForClientClose(lastRequestIndex(server()), 10s));
    QTest::qWait(100);
    EXPECT_FALSE(*finished);
    EXPECT_EQ(*updates, QStringList { "A" });
}

TEST_F(ChatClientTest, AnAlreadyCancelledTokenSendsNothing)
{
    CancellationToken token;
    token.cancel();
    bool called = false;
    QString error;
    m_service->streamRequest(request(), "sk-test", token,
                             { .onUpdate = [](const QString &) { ADD_FAILURE() << "onUpdate"; },
                               .onReasoning = {},
                               .onFinished =
                                   [&](std::exception_ptr e, AnswerEnd) {
                                       called = true;
                                       error = describe(e);
                                   } });
    EXPECT_FALSE(called) << "reported before streamRequest returned";
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_EQ(error, "CancelledError");
    EXPECT_TRUE(newRequests().isEmpty());
}

// A service that sends its head and one chunk, then goes silent: the silence ends the run with
// a timeout, and the connection is closed rather than left waiting.
TEST_F(ChatClientTest, ASilentServiceEndsTheRunWithATimeoutAndLosesItsConnection)
{
    OpenAIEndpointConfiguration configuration = standInConfiguration();
    configuration.idleTimeout = 1s;
    OpenAIAPIService impatient(configuration, *m_keychain);
    server().enqueue(stream({ send(contentEvent("A")), stall(20), send(contentEvent("B")) }));
    const Outcome outcome = runStream(impatient);
    // The updates made stand; there is no final one.
    EXPECT_EQ(outcome.updates, QStringList { "A" });
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: The request timed out: the service sent nothing "
                             "for a second.")
                  .arg(int(QNetworkReply::TimeoutError)));
    EXPECT_TRUE(server().waitForClientClose(int(server().requests().size()) - 1, 5s));
}

TEST_F(ChatClientTest, SlowButSteadyStreamOutlivesTheIdleTimeout)
{
    OpenAIEndpointConfiguration configuration = standInConfiguration();
    configuration.idleTimeout = 1s;
    OpenAIAPIService impatient(configuration, *m_keychain);
    QJsonArray steps;
    for (int i = 0; i < 4; ++i)
        steps << send(contentEvent(QString::number(i))) << stall(0.6);
    server().enqueue(stream(steps));
    const Outcome outcome = runStream(impatient);
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.updates.last(), "0123");
}

TEST_F(ChatClientTest, AStreamCutBeforeItsEndKeepsTheAnswerAndSaysItWasCut)
{
    const QJsonObject cuts[] = {
        // The connection drops in the middle of a chunked body ...
        stream({ send(contentEvent("A")), send("data: {\"choi"), disconnect() }),
        // ... or before the announced length ...
        { { "status", 200 },
          { "framing", "length" },
          { "content_length", 1000 },
          { "steps", QJsonArray { send(contentEvent("A")), disconnect() } } },
        // ... or a body ended by closing the connection, without a finish reason or [DONE].
        stream({ send(contentEvent("A")) }, "close"),
    };
    for (const QJsonObject &cut : cuts) {
        server().enqueue(cut);
        const Outcome outcome = runStream();
        EXPECT_EQ(outcome.error, "none");
        EXPECT_EQ(outcome.updates, (QStringList { "A", "A" }));
        EXPECT_EQ(outcome.end, AnswerEnd::cutOff);
    }
}

TEST_F(ChatClientTest, AConnectionClosedWithoutAnyAnswerFailsAndTheRequestIsSentOnce)
{
    // Qt's HTTP layer would send the same POST again (up to four times in all) when a
    // connection closes before any answer; a chat request may be billed each time.
    for (int attempt = 0; attempt < 5; ++attempt)
        server().enqueue({ { "status", 0 } });
    const Outcome outcome = runStream();
    EXPECT_TRUE(outcome.updates.isEmpty());
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: The service closed the connection without "
                             "answering. The request was not sent again, since the service may "
                             "have received it already.")
                  .arg(int(QNetworkReply::RemoteHostClosedError)));
    QTest::qWait(500); // a late second attempt would show up here
    EXPECT_EQ(newRequests().size(), 1);
    server().clearScripts();

    // The same holds for the connection test, which sends a request too.
    ASSERT_TRUE(SyncKeychain::save("sk-once", *m_keychain));
    for (int attempt = 0; attempt < 5; ++attempt)
        server().enqueue({ { "status", 0 } });
    bool finished = false;
    m_service->testConnection(CancellationToken(),
                              [&](bool, std::exception_ptr) { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(newRequests().size(), 2);
}

TEST_F(ChatClientTest, ConsecutiveRequestsStillWork)
{
    // The body that refuses a second sending must not get in the way of a first one, also on
    // a connection kept alive from the request before.
    for (const char *text : { "one", "two", "three" }) {
        server().enqueue(stream({ send(contentEvent(text)), send(doneEvent()) }));
        const Outcome outcome = runStream();
        EXPECT_EQ(outcome.error, "none");
        EXPECT_EQ(outcome.updates.last(), text);
    }
}

TEST_F(ChatClientTest, ReleasedConnectionIsClosedOnceIdleAndTheNextRequestConnectsAnew)
{
    const auto connectionOf = [this](int index) {
        return server().requests().at(index).toObject().value("connection").toInt();
    };
    // Kept alive without a release ...
    for (const char *text : { "kept", "reused" }) {
        server().enqueue(stream({ send(contentEvent(text)), send(doneEvent()) }));
        EXPECT_EQ(runStream().error, "none");
    }
    EXPECT_EQ(connectionOf(lastRequestIndex(server())),
              connectionOf(lastRequestIndex(server()) - 1));
    // ... closed once the answer is whole when asked after it or while it streams; the next
    // request trusts the settings' CA again on a connection of its own, with a TLS set-up built
    // for it or ahead of it.
    QSignalSpy releases(m_service.get(), &OpenAIAPIService::connectionsReleased);
    for (const bool whileStreaming : { false, true }) {
        SCOPED_TRACE(whileStreaming ? "released while streaming" : "released after the answer");
        server().enqueue(stream(
            { send(contentEvent("A")), stall(0.3), send(contentEvent("B")), send(doneEvent()) }));
        const Outcome answer = whileStreaming
            ? runStream(
                *m_service, "sk-test",
                [this](const CancellationToken &) { m_service->releaseConnectionsWhenIdle(0ms); })
            : runStream();
        EXPECT_EQ(answer.error, "none");
        EXPECT_EQ(answer.updates.last(), "AB");
        if (!whileStreaming)
            m_service->releaseConnectionsWhenIdle(0ms);
        const int released = lastRequestIndex(server());
        EXPECT_TRUE(server().waitForClientClose(released, 10s));
        // Reported by the network process just after it closed the connection.
        EXPECT_TRUE(QTest::qWaitFor([&releases] { return !releases.isEmpty(); }, 10000));
        EXPECT_EQ(releases.size(), 1);
        releases.clear();

        if (whileStreaming)
            m_service->prepareForRequest();
        server().enqueue(stream({ send(contentEvent("next")), send(doneEvent()) }));
        const Outcome next = runStream();
        EXPECT_EQ(next.error, "none");
        EXPECT_EQ(next.updates.last(), "next");
        EXPECT_NE(connectionOf(released + 1), connectionOf(released));
    }
}

TEST_F(ChatClientTest, ARequestBeforeTheIdleReleaseKeepsTheConnection)
{
    server().enqueue(stream({ send(contentEvent("first")), send(doneEvent()) }));
    EXPECT_EQ(runStream().error, "none");
    QSignalSpy releases(m_service.get(), &OpenAIAPIService::connectionsReleased);
    m_service->releaseConnectionsWhenIdle(300ms);
    server().enqueue(stream(
        { send(contentEvent("A")), stall(0.5), send(contentEvent("B")), send(doneEvent()) }));
    EXPECT_EQ(runStream().updates.last(), "AB");
    QTest::qWait(500); // past the idle time, counted from either end of the request
    EXPECT_TRUE(releases.isEmpty());
    const int last = lastRequestIndex(server());
    EXPECT_EQ(server().requests().at(last).toObject().value("connection").toInt(),
              server().requests().at(last - 1).toObject().value("connection").toInt());
}

TEST_F(ChatClientTest, NoServerListeningIsATransportErrorWithQtsDescription)
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("apiBaseURL", "http://127.0.0.1:1/v1");
    OpenAIAPIService nowhere(OpenAIEndpointConfiguration::fromPreferences(preferences),
                             *m_keychain);
    const Outcome outcome = runStream(nowhere);
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: Connection refused")
                  .arg(int(QNetworkReply::ConnectionRefusedError)));
    EXPECT_TRUE(outcome.updates.isEmpty());
}
