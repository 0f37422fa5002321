#include "integration/ChatClientFixture.h"

#include "services/TransportError.h"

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
    const Outcome outcome = runStream(*m_service, "sk-test", 1);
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
        request(), "sk-test", token, [updates](const QString &answer) { updates->append(answer); },
        [error](std::exception_ptr e) { *error = describe(e); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates->isEmpty(); }, 10000));
    token.cancel();
    // abort() reports at once, inside cancel().
    EXPECT_EQ(*error, "CancelledError");
    EXPECT_TRUE(server().waitForClientClose(lastRequestIndex(server()), 10s));
    QTest::qWait(100);
    EXPECT_EQ(*updates, QStringList { "A" });
}

TEST_F(ChatClientTest, AnAlreadyCancelledTokenSendsNothing)
{
    CancellationToken token;
    token.cancel();
    bool called = false;
    QString error;
    m_service->streamRequest(
        request(), "sk-test", token, [](const QString &) { ADD_FAILURE() << "onUpdate"; },
        [&](std::exception_ptr e) {
            called = true;
            error = describe(e);
        });
    EXPECT_FALSE(called) << "reported before streamRequest returned";
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_EQ(error, "CancelledError");
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ChatClientTest, IdleTimeoutIsATransportErrorNotACancellation)
{
    OpenAIEndpointConfiguration configuration = standInConfiguration();
    configuration.idleTimeout = 1s;
    OpenAIAPIService impatient(configuration, *m_keychain);
    server().enqueue(stream({ send(contentEvent("A")), stall(20), send(contentEvent("B")) }));
    const Outcome outcome = runStream(impatient);
    // The updates made stand; there is no final one.
    EXPECT_EQ(outcome.updates, QStringList { "A" });
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: The request timed out.")
                  .arg(int(QNetworkReply::TimeoutError)));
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

TEST_F(ChatClientTest, StreamCutBeforeItsEndFailsAfterTheUpdatesMade)
{
    server().enqueue(stream({ send(contentEvent("A")), send("data: {\"choi"), disconnect() }));
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, QStringList { "A" });
    EXPECT_TRUE(outcome.error.startsWith(
        QStringLiteral("TransportError %1: ").arg(int(QNetworkReply::RemoteHostClosedError))))
        << outcome.error.toStdString();
}

TEST_F(ChatClientTest, BodyShorterThanAnnouncedIsATransportError)
{
    server().enqueue({ { "status", 200 },
                       { "framing", "length" },
                       { "content_length", 1000 },
                       { "steps", QJsonArray { send(contentEvent("A")), disconnect() } } });
    const Outcome outcome = runStream();
    EXPECT_EQ(outcome.updates, QStringList { "A" });
    EXPECT_TRUE(outcome.error.startsWith("TransportError")) << outcome.error.toStdString();
}

TEST_F(ChatClientTest, ConnectionClosedWithoutAnyAnswerIsATransportError)
{
    // Qt sends the request again when a connection closes before any answer; every attempt
    // meets the same server.
    for (int attempt = 0; attempt < 5; ++attempt)
        server().enqueue({ { "status", 0 } });
    const Outcome outcome = runStream();
    EXPECT_TRUE(outcome.updates.isEmpty());
    EXPECT_LT(newRequests().size(), 5);
    EXPECT_EQ(outcome.error,
              QStringLiteral("TransportError %1: Connection closed")
                  .arg(int(QNetworkReply::RemoteHostClosedError)));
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
