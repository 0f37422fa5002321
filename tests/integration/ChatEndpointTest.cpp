#include "integration/ChatClientFixture.h"

#include "network/TransportError.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QtTest/QTest>

using namespace StandInScript;

namespace {

OpenAIEndpointConfiguration configurationFor(const QString &baseURL, const QString &caFile = {})
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("apiBaseURL", baseURL);
    if (!caFile.isEmpty())
        preferences.setStringValue("caCertificates", caFile);
    return OpenAIEndpointConfiguration::fromPreferences(preferences);
}

} // namespace

TEST_F(ChatClientTest, CertificateFromAnUntrustedCaIsRefused)
{
    // Another stand-in has a CA of its own; only the first one's CA is trusted, and without
    // the setting only the system's store is.
    ChatStandIn stranger;
    ASSERT_TRUE(stranger.isRunning());
    for (const QString &caFile : { server().caCertificatesPath(), QString() }) {
        OpenAIAPIService service(configurationFor(stranger.baseURL().toString(), caFile),
                                 *m_keychain);
        stranger.enqueue(stream({ send(contentEvent("must not arrive")) }));
        const Outcome outcome = runStream(service);
        EXPECT_TRUE(outcome.updates.isEmpty());
        EXPECT_TRUE(outcome.error.startsWith(
            QStringLiteral("TransportError %1: ").arg(int(QNetworkReply::SslHandshakeFailedError))))
            << outcome.error.toStdString();
    }
    EXPECT_TRUE(stranger.requests().isEmpty());
    EXPECT_EQ(stranger.tlsFailures(), 2);
}

TEST_F(ChatClientTest, CertificateForAnotherHostIsRefused)
{
    // Trusted CA, but the certificate names 127.0.0.1, ::1 and localhost only.
    QUrl url = server().baseURL();
    url.setHost("127.0.0.2");
    OpenAIAPIService service(configurationFor(url.toString(), server().caCertificatesPath()),
                             *m_keychain);
    const Outcome outcome = runStream(service);
    EXPECT_TRUE(outcome.error.startsWith("TransportError")) << outcome.error.toStdString();
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ChatClientTest, LocalhostNameIsCoveredByTheCertificate)
{
    QUrl url = server().baseURL();
    url.setHost("localhost");
    OpenAIAPIService service(configurationFor(url.toString() + "/", server().caCertificatesPath()),
                             *m_keychain);
    server().enqueue(stream({ send(contentEvent("ok")) }));
    const Outcome outcome = runStream(service);
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(newRequests().at(0)["path"], "/v1/chat/completions");
}

TEST_F(ChatClientTest, PlainHttpToAnotherComputerIsRefusedBeforeAnythingIsSent)
{
    OpenAIAPIService service(configurationFor("http://192.0.2.1:8080/v1"), *m_keychain);
    const Outcome outcome = runStream(service);
    EXPECT_TRUE(outcome.updates.isEmpty());
    EXPECT_EQ(outcome.error,
              "EndpointConfigurationError: The setting apiBaseURL is not usable: plain http:// "
              "is allowed only for a server on this computer (localhost, 127.0.0.1 or ::1); use "
              "https:// for 192.0.2.1.");
}

TEST_F(ChatClientTest, PlainHttpToThisComputerWorks)
{
    ChatStandIn plain(ChatStandIn::Transport::plainHttp);
    ASSERT_TRUE(plain.isRunning());
    OpenAIAPIService service(configurationFor(plain.baseURL().toString()), *m_keychain);
    plain.enqueue(stream({ send(contentEvent("local")) }));
    const Outcome outcome = runStream(service);
    EXPECT_EQ(outcome.error, "none");
    EXPECT_EQ(outcome.updates, (QStringList { "local", "local" }));
    ASSERT_EQ(plain.requests().size(), 1);
}

TEST_F(ChatClientTest, KeyWithALineBreakIsNeverSent)
{
    for (const QString &key :
         { QString("sk-1\r\nX-Injected: yes"), QString("sk-1\n"), QString(QChar(0)) + "sk" }) {
        const Outcome outcome = runStream(*m_service, key);
        EXPECT_TRUE(outcome.error.startsWith("std::exception: The API key contains a line break"))
            << outcome.error.toStdString();
    }
    EXPECT_TRUE(newRequests().isEmpty());
}

TEST_F(ChatClientTest, ModelSettingIsWhatTheServiceOffersToCallers)
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("model", "qwen2.5-7b-instruct");
    OpenAIAPIService service(OpenAIEndpointConfiguration::fromPreferences(preferences),
                             *m_keychain);
    EXPECT_EQ(service.model(), "qwen2.5-7b-instruct");
    EXPECT_EQ(m_service->model(), "gpt-4o-mini");
    EXPECT_EQ(OpenAIAPIService::maxTokens, 500);
}
