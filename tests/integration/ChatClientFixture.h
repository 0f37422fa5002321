#pragma once

#include "models/OpenAIRequest.h"
#include "network/OpenAIAPIService.h"
#include "services/keyring/KeychainManager.h"
#include "support/ChatStandIn.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One stand-in server for the whole suite (making its CA takes a moment); every test scripts
// its own answers and reads the requests it caused.
class ChatClientTest : public testing::Test
{
protected:
    struct Outcome
    {
        QStringList updates;
        QString error; // describe() of the error, "none" on success
        AnswerEnd end = AnswerEnd::complete; // how a stream without error ended
        int reasoningCalls = 0;
        bool finished = false;
    };

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static ChatStandIn &server() { return *s_server; }

    // Settings that point the client at the stand-in and trust its CA.
    static OpenAIEndpointConfiguration standInConfiguration();
    static OpenAIRequest request(const QString &content = QStringLiteral("Explain: hello"));

    // Streams `request` and waits for the end. `onFirstUpdate` runs inside the first onUpdate
    // call, with the run's token.
    Outcome runStream(OpenAIAPIService &service, const QString &apiKey = QStringLiteral("sk-test"),
                      std::function<void(const CancellationToken &)> onFirstUpdate = {});
    Outcome runStream() { return runStream(*m_service); }
    // The requests this test caused, in order.
    QJsonArray newRequests();

    std::unique_ptr<KeychainManager> m_keychain;
    std::unique_ptr<OpenAIAPIService> m_service;

private:
    static inline ChatStandIn *s_server = nullptr;
    int m_requestsBefore = 0;
};

// "BrimlarkError: <description>", "TransportError <code>: <what>", "CancelledError",
// "EndpointConfigurationError: <what>", "std::exception: <what>" or "none".
QString describe(std::exception_ptr error);
