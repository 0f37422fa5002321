#pragma once

#include "models/OpenAIRequest.h"
#include "services/ChatStreamHandlers.h"
#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>

// The connections of the chat client: sends requests and reads their answers. Implemented over
// Qt Network in the network process, and by the program as messages to it; OpenAIAPIService
// checks every request before it comes here.
class ChatTransport
{
public:
    // `accepted` is meaningful only when `error` is null.
    using ConnectionTestHandler = std::function<void(bool accepted, std::exception_ptr error)>;

    // Where requests go, from a usable OpenAIEndpointConfiguration.
    struct Endpoint
    {
        QUrl chatCompletionsURL;
        std::chrono::milliseconds idleTimeout {};
        QByteArray extraCaCertificates; // PEM, trusted besides the system's CAs
    };

    virtual ~ChatTransport() = default;

    // Requests from now on go to `endpoint`; transfers under way keep theirs.
    virtual void setEndpoint(const Endpoint &endpoint) = 0;
    // As OpenAIAPIService::streamRequest, for a usable configuration and a key fit for a header.
    // `isCustomServer`: the endpoint is not the default service, which changes a hint.
    virtual void streamRequest(const OpenAIRequest &request, const QString &apiKey,
                               bool isCustomServer, const CancellationToken &token,
                               ChatStreamHandlers handlers) = 0;
    // Sends `hello` and tells whether the service answered 200, decided on the status line.
    virtual void testConnection(const OpenAIRequest &hello, const QString &apiKey,
                                const CancellationToken &token,
                                ConnectionTestHandler onFinished) = 0;
    // As OpenAIAPIService::prepareForRequest.
    virtual void prepareForRequest() = 0;
    // As OpenAIAPIService::releaseConnectionsWhenIdle; the release calls the transport's
    // `onConnectionsReleased`.
    virtual void releaseConnectionsWhenIdle(std::chrono::milliseconds idle) = 0;
};
