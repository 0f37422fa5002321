#pragma once

#include "services/ChatTransport.h"

#include <QFuture>
#include <QObject>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The chat client's connections over Qt Network. Everything runs on the main thread's event
// loop; results arrive through the callbacks.
class NetworkChatTransport : public QObject, public ChatTransport
{
    Q_OBJECT
public:
    explicit NetworkChatTransport(std::function<void()> onConnectionsReleased);
    ~NetworkChatTransport() override;

    void setEndpoint(const Endpoint &endpoint) override;
    void streamRequest(const OpenAIRequest &request, const QString &apiKey, bool isCustomServer,
                       const CancellationToken &token, ChatStreamHandlers handlers) override;
    void testConnection(const OpenAIRequest &hello, const QString &apiKey,
                        const CancellationToken &token, ConnectionTestHandler onFinished) override;
    void prepareForRequest() override;
    void releaseConnectionsWhenIdle(std::chrono::milliseconds idle) override;

private:
    QNetworkRequest networkRequest(const QString &apiKey) const;
    // The TLS set-up with the settings' extra CA certificates; null when they add none.
    const QSslConfiguration *tlsConfiguration() const;
    QNetworkReply *send(QNetworkRequest request, const OpenAIRequest &body);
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
