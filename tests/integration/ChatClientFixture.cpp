#include "integration/ChatClientFixture.h"

#include "models/BrimlarkError.h"
#include "network/EndpointConfigurationError.h"
#include "network/TransportError.h"

#include <QtTest/QTest>

void ChatClientTest::SetUpTestSuite()
{
    s_server = new ChatStandIn();
}

void ChatClientTest::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
}

void ChatClientTest::SetUp()
{
    ASSERT_TRUE(server().isRunning()) << server().errorString().toStdString();
    server().clearScripts(); // what an earlier failing test left unused
    m_requestsBefore = int(server().requests().size());
    m_keychain = std::make_unique<KeychainManager>();
    m_service = std::make_unique<OpenAIAPIService>(standInConfiguration(), *m_keychain);
}

OpenAIEndpointConfiguration ChatClientTest::standInConfiguration()
{
    InMemoryPreferencesStore preferences;
    preferences.setStringValue("apiBaseURL", server().baseURL().toString());
    preferences.setStringValue("caCertificates", server().caCertificatesPath());
    return OpenAIEndpointConfiguration::fromPreferences(preferences);
}

OpenAIRequest ChatClientTest::request(const QString &content)
{
    return { OpenAIEndpointConfiguration::defaultModel(),
             { { QStringLiteral("user"), content } },
             OpenAIAPIService::maxTokens,
             true };
}

ChatClientTest::Outcome
ChatClientTest::runStream(OpenAIAPIService &service, const QString &apiKey,
                          std::function<void(const CancellationToken &)> onFirstUpdate)
{
    auto outcome = std::make_shared<Outcome>();
    CancellationToken token;
    service.streamRequest(request(), apiKey, token,
                          { .onUpdate =
                                [outcome, token, onFirstUpdate](const QString &answer) {
                                    EXPECT_FALSE(outcome->finished) << "onUpdate after onFinished";
                                    outcome->updates.append(answer);
                                    if (outcome->updates.size() == 1 && onFirstUpdate)
                                        onFirstUpdate(token);
                                },
                            .onReasoning = [outcome] { ++outcome->reasoningCalls; },
                            .onFinished =
                                [outcome](std::exception_ptr error, AnswerEnd end) {
                                    EXPECT_FALSE(outcome->finished) << "onFinished called twice";
                                    outcome->finished = true;
                                    outcome->error = describe(error);
                                    outcome->end = end;
                                } });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->finished; }, 30000));
    // Anything that would still arrive late (a stray update) shows up here.
    QTest::qWait(50);
    return *outcome;
}

QJsonArray ChatClientTest::newRequests()
{
    const QJsonArray all = server().requests();
    QJsonArray mine;
    for (qsizetype i = m_requestsBefore; i < all.size(); ++i)
        mine.append(all.at(i));
    return mine;
}

QString describe(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(error);
    } catch (const BrimlarkError &e) {
        if (!e.details().isEmpty())
            return "BrimlarkError: " + e.errorDescription() + " | " + e.details();
        return "BrimlarkError: " + e.errorDescription();
    } catch (const TransportError &e) {
        return QStringLiteral("TransportError %1: %2").arg(int(e.code())).arg(e.what());
    } catch (const CancelledError &) {
        return QStringLiteral("CancelledError");
    } catch (const EndpointConfigurationError &e) {
        return QStringLiteral("EndpointConfigurationError: ") + e.what();
    } catch (const std::exception &e) {
        return QStringLiteral("std::exception: ") + e.what();
    }
}
