#include "integration/ChatClientFixture.h"

#include "network/TransportError.h"
#include "support/SecretServiceControl.h"
#include "support/SyncKeychain.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace StandInScript;

namespace {

struct TestResult
{
    bool accepted = false;
    QString error;
};

TestResult runConnectionTest(OpenAIAPIService &service)
{
    bool finished = false;
    TestResult result;
    service.testConnection(CancellationToken(), [&](bool accepted, std::exception_ptr error) {
        EXPECT_FALSE(finished);
        finished = true;
        result = { accepted, describe(error) };
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 30000));
    return result;
}

const QByteArray completion = R"({"id":"chatcmpl-1","object":"chat.completion","choices":[{
    "index":0,"message":{"role":"assistant","content":"Hello!"},"finish_reason":"stop"}]})";

} // namespace

TEST_F(ChatClientTest, ConnectionTestSendsHiWithTheStoredKey)
{
    ASSERT_TRUE(SyncKeychain::save("sk-stored", *m_keychain));
    server().enqueue(json(200, completion));
    const TestResult result = runConnectionTest(*m_service);
    EXPECT_EQ(result.error, "none");
    EXPECT_TRUE(result.accepted);

    const QJsonArray requests = newRequests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject received = requests.at(0).toObject();
    EXPECT_EQ(received["headers"]["authorization"], "Bearer sk-stored");
    EXPECT_EQ(received["headers"]["content-type"], "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(received["body"].toString().toUtf8()),
              QJsonDocument::fromJson(R"({"model":"gpt-4o-mini","max_tokens":10,"stream":false,
                  "messages":[{"role":"user","content":"Hi"}]})"));
}

// A connection test leaves nothing that keeps the connections from being released.
TEST_F(ChatClientTest, ConnectionsAreReleasedAfterAConnectionTest)
{
    ASSERT_TRUE(SyncKeychain::save("sk-stored", *m_keychain));
    server().enqueue(json(200, completion));
    ASSERT_TRUE(runConnectionTest(*m_service).accepted);
    QSignalSpy releases(m_service.get(), &OpenAIAPIService::connectionsReleased);
    m_service->releaseConnectionsWhenIdle(std::chrono::milliseconds(50));
    EXPECT_TRUE(releases.wait(5000));
}

// A refusal says what the service said about it, as a request's error does: its message, the
// key it quotes masked, the usual hint for the status.
TEST_F(ChatClientTest, ConnectionTestFailsWithTheServicesOwnWordsForAnyOtherStatus)
{
    ASSERT_TRUE(SyncKeychain::save("sk-rejected", *m_keychain));
    struct Case
    {
        int status;
        QByteArray body;
        QString error;
    };
    const QList<Case> cases {
        { 401, R"({"error":{"message":"Incorrect API key provided: sk-rejected."}})",
          "BrimlarkError: API error: HTTP 401 | Incorrect API key provided: [API key].\nSet a new "
          "API key from the Brimlark icon in the system tray." },
        { 429, R"({"error":{"message":"Rate limit reached."}})",
          "BrimlarkError: API error: HTTP 429 | Rate limit reached." },
        { 500, "<html>busy</html>", "BrimlarkError: API error: HTTP 500" },
    };
    for (const Case &c : cases) {
        server().enqueue(json(c.status, c.body));
        const TestResult result = runConnectionTest(*m_service);
        EXPECT_EQ(result.error, c.error) << c.status;
        EXPECT_FALSE(result.accepted) << c.status;
    }
}

TEST_F(ChatClientTest, ConnectionTestWithoutAStoredKeyFails)
{
    ASSERT_TRUE(SyncKeychain::remove(*m_keychain));
    const TestResult result = runConnectionTest(*m_service);
    EXPECT_EQ(result.error,
              "BrimlarkError: API key not configured. Please set your OpenAI API key in settings.");
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ChatClientTest, ConnectionTestWithALockedKeyringSaysSo)
{
    ASSERT_TRUE(SyncKeychain::save("sk-locked-away", *m_keychain));
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());
    const TestResult result = runConnectionTest(*m_service);
    ASSERT_TRUE(SecretServiceControl::unlockDefaultCollection());
    EXPECT_TRUE(result.error.startsWith("BrimlarkError: The system keyring is locked"))
        << result.error.toStdString();
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ChatClientTest, ConnectionTestReportsTransportFailures)
{
    ASSERT_TRUE(SyncKeychain::save("sk-any", *m_keychain));
    ChatStandIn stranger; // a CA we do not trust
    ASSERT_TRUE(stranger.isRunning());
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("apiBaseURL", stranger.baseURL().toString());
    OpenAIAPIService service(OpenAIEndpointConfiguration::fromPreferences(preferences),
                             *m_keychain);
    const TestResult result = runConnectionTest(service);
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.error.startsWith(
        QStringLiteral("TransportError %1").arg(int(QNetworkReply::SslHandshakeFailedError))))
        << result.error.toStdString();
}

TEST_F(ChatClientTest, ConnectionTestCanBeCancelled)
{
    ASSERT_TRUE(SyncKeychain::save("sk-any", *m_keychain));
    server().enqueue({ { "status", 200 }, { "head_delay", 20 } });
    CancellationToken token;
    QString error;
    bool finished = false;
    m_service->testConnection(token, [&](bool, std::exception_ptr e) {
        finished = true;
        error = describe(e);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !newRequests().isEmpty(); }, 10000));
    token.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_EQ(error, "CancelledError");
    EXPECT_TRUE(
        server().waitForClientClose(int(server().requests().size()) - 1, std::chrono::seconds(10)));
}
