#pragma once

#include "models/OpenAIRequest.h"
#include "network/ChatStreamHandlers.h"
#include "network/NetworkChatTransport.h"
#include "network/OpenAIEndpointConfiguration.h"
#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class KeychainManager;

// The client of the chat-completions service. Everything runs on the main thread's event loop;
// results arrive through the callbacks. An error is handed over as an exception_ptr (null on
// success): BrimlarkError, TransportError, EndpointConfigurationError, CancelledError, or
// std::invalid_argument for an API key that cannot go into a header. Qt Network is set up for
// the first request, connection test or preparation.
class OpenAIAPIService : public QObject
{
    Q_OBJECT
public:
    using ConnectionTestHandler = NetworkChatTransport::ConnectionTestHandler;
    using ModelListHandler = ModelListRequest::Handler;

    static constexpr qint64 maxTokens = 500;

    OpenAIAPIService(OpenAIEndpointConfiguration configuration, KeychainManager &keychain,
                     QObject *parent = nullptr);
    ~OpenAIAPIService() override;

    // Requests from now on go where `configuration` says; transfers under way keep theirs.
    void setConfiguration(OpenAIEndpointConfiguration configuration);

    // The model that requests name: "gpt-4o-mini" unless the settings choose another.
    QString model() const { return m_configuration.model; }
    // The CAs the settings add to the system's, as PEM; other HTTPS clients of the program trust
    // them too.
    QByteArray extraCaCertificates() const { return m_configuration.extraCaCertificates; }
    // Where requests go, as the settings say.
    const OpenAIEndpointConfiguration &configuration() const { return m_configuration; }

    // Sends `request` once (never again behind the caller's back) and reports the whole answer
    // so far after every chunk that carries content, and once more when the stream has ended,
    // then calls `onFinished`. Once the token is cancelled the transfer is aborted, no handler
    // but `onFinished` is called again, and it gets CancelledError.
    void streamRequest(const OpenAIRequest &request, const QString &apiKey,
                       const CancellationToken &token, ChatStreamHandlers handlers);

    // Reads the stored key (asynchronously), sends a tiny request with it and tells whether the
    // service answered 200, decided on the status line: the body of a 200 is never read. Any
    // other status fails it with BrimlarkError::apiError carrying the service's own words, as a
    // request's error does. A key that could not be read fails it with BrimlarkError (noAPIKey
    // or keyUnavailable).
    void testConnection(const CancellationToken &token, ConnectionTestHandler onFinished);

    // Reads the stored key (asynchronously) and asks the server for its models with it, or
    // without any key when none could be read. Reports once, with the list or why there is
    // none, unless the token is cancelled first: then it stays silent and drops the transfer.
    void listModels(const CancellationToken &token, ModelListHandler onFinished);

    // Starts building the TLS set-up for the settings' extra CAs on a worker, when there is none:
    // for a request about to be sent (once the selection is copied), which then does not wait
    // the 85 ms of reading the system's CAs. Cancels a release still waiting for its moment.
    void prepareForRequest();

    // Drops the kept connections and the TLS set-up (the system's CA list among it, a megabyte)
    // once no transfer has run for `idle`: for when nobody is about to send soon, such as after
    // a popup closed. The next request connects anew. A request or preparation in between
    // cancels it. Before the first request there is nothing to drop, and no signal.
    void releaseConnectionsWhenIdle(std::chrono::milliseconds idle);

Q_SIGNALS:
    // The connections and the TLS set-up have been dropped; their memory is free.
    void connectionsReleased();

private:
    // Whether requests go elsewhere than to OpenAI's own service, which changes a hint.
    bool isCustomServer() const;
    // The request's error before anything is sent, or null when it may go.
    std::exception_ptr problemWith(const QString &apiKey) const;
    // The transport, set up on the first need.
    NetworkChatTransport &transport();
    void updateTransportEndpoint();
    void post(std::function<void()> call);

    OpenAIEndpointConfiguration m_configuration;
    KeychainManager &m_keychain;
    std::unique_ptr<NetworkChatTransport> m_transport;
};
