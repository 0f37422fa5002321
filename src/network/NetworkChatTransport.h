#pragma once

#include "models/OpenAIRequest.h"
#include "network/ChatStreamHandlers.h"
#include "network/ModelListRequest.h"
#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The chat client's connections over Qt Network: sends requests and reads their answers.
// Everything runs on the main thread's event loop; results arrive through the callbacks.
// OpenAIAPIService checks every request before it comes here.
class NetworkChatTransport : public QObject
{
    Q_OBJECT
public:
    // `accepted` is meaningful only when `error` is null.
    using ConnectionTestHandler = std::function<void(bool accepted, std::exception_ptr error)>;

    // Where requests go, from a usable OpenAIEndpointConfiguration.
    struct Endpoint
    {
        QUrl chatCompletionsURL;
        QUrl modelsURL;
        // The longest silence of the server before a transfer fails.
        std::chrono::milliseconds idleTimeout {};
        QByteArray extraCaCertificates; // PEM, trusted besides the system's CAs
    };

    // `onConnectionsReleased` is called after each release of the kept connections.
    explicit NetworkChatTransport(std::function<void()> onConnectionsReleased);
    ~NetworkChatTransport() override;

    // Requests from now on go to `endpoint`; transfers under way keep theirs.
    void setEndpoint(const Endpoint &endpoint);
    // As OpenAIAPIService::streamRequest, for a usable configuration and a key fit for a header.
    // `isCustomServer`: the endpoint is not the default service, which changes a hint.
    void streamRequest(const OpenAIRequest &request, const QString &apiKey, bool isCustomServer,
                       const CancellationToken &token, ChatStreamHandlers handlers);
    // Sends `hello` and tells whether the service answered 200, decided on the status line; any
    // other status fails with the service's own words, read from the error body as
    // streamRequest reads them.
    void testConnection(const OpenAIRequest &hello, const QString &apiKey, bool isCustomServer,
                        const CancellationToken &token, ConnectionTestHandler onFinished);
    // Asks for the server's models, with `apiKey` unless it is empty, and reports once unless
    // `token` is cancelled first.
    void listModels(const QString &apiKey, const CancellationToken &token,
                    ModelListRequest::Handler onFinished);
    // As OpenAIAPIService::prepareForRequest.
    void prepareForRequest();
    // As OpenAIAPIService::releaseConnectionsWhenIdle.
    void releaseConnectionsWhenIdle(std::chrono::milliseconds idle);

private:
    QNetworkRequest networkRequest(const QUrl &url, const QString &apiKey,
                                   std::chrono::milliseconds timeout) const;
    // The TLS set-up with the settings' extra CA certificates; null when they add none.
    const QSslConfiguration *tlsConfiguration() const;
    QNetworkReply *send(QNetworkRequest request, const OpenAIRequest &body);
    // Keeps the connections while `reply` lives.
    void track(QNetworkReply *reply);
    void cancelRelease();
    void release();

    std::function<void()> m_onConnectionsReleased;
    Endpoint m_endpoint;
    mutable std::optional<QSslConfiguration> m_tls; // built by tlsConfiguration()
    mutable QFuture<QSslConfiguration> m_tlsBuild; // started by prepareForRequest()
    QNetworkAccessManager *m_network;
    int m_liveReplies = 0;
    bool m_releasesWhenIdle = false;
    QTimer m_releaseTimer; // runs while no transfer is left
    // Declared last, so destroyed first: waits for a build still running.
    QThreadPool m_tlsWorker;
};
