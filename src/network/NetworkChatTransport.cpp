#include "network/NetworkChatTransport.h"

#include "models/BrimlarkError.h"
#include "network/ChatStreamTransfer.h"
#include "network/ExtraCaTrust.h"
#include "network/ReplyDisposal.h"
#include "network/ReplyErrors.h"
#include "network/SingleSendBody.h"
#include "utilities/Logging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent>

#include <array>

NetworkChatTransport::NetworkChatTransport(std::function<void()> onConnectionsReleased)
    : m_onConnectionsReleased(std::move(onConnectionsReleased))
    , m_network(new QNetworkAccessManager(this))
{
    // One build at a time, and no thread kept once it is done.
    m_tlsWorker.setMaxThreadCount(1);
    m_tlsWorker.setExpiryTimeout(0);
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &NetworkChatTransport::release);
}

NetworkChatTransport::~NetworkChatTransport() = default;

void NetworkChatTransport::setEndpoint(const Endpoint &endpoint)
{
    m_endpoint = endpoint;
    m_tls.reset();
    m_tlsBuild = {}; // one under way is for the CAs of before
}

const QSslConfiguration *NetworkChatTransport::tlsConfiguration() const
{
    if (m_endpoint.extraCaCertificates.isEmpty())
        return nullptr;
    // Built for the first request, or ahead of it (waited for if still under way), and kept for
    // the next ones until the connections are released.
    if (!m_tls) {
        m_tls = m_tlsBuild.isValid() ? m_tlsBuild.result()
                                     : tlsConfigurationTrusting(m_endpoint.extraCaCertificates);
        m_tlsBuild = {};
    }
    return &*m_tls;
}

void NetworkChatTransport::prepareForRequest()
{
    cancelRelease();
    if (m_endpoint.extraCaCertificates.isEmpty() || m_tls || m_tlsBuild.isValid())
        return;
    m_tlsBuild =
        QtConcurrent::run(&m_tlsWorker, &tlsConfigurationTrusting, m_endpoint.extraCaCertificates);
}

QNetworkRequest NetworkChatTransport::networkRequest(const QUrl &url, const QString &apiKey,
                                                     std::chrono::milliseconds timeout) const
{
    QNetworkRequest request(url);
    if (!apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.setTransferTimeout(int(timeout.count()));
    // A redirect would carry the key to wherever it points; report it as the status it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (const QSslConfiguration *tls = tlsConfiguration())
        request.setSslConfiguration(*tls);
    return request;
}

QNetworkReply *NetworkChatTransport::send(QNetworkRequest request, const OpenAIRequest &body)
{
    // Neither the key nor the user's text: the address, without any user name or query.
    qCDebug(
        lcNetwork, "Sending a request to %ls (model %ls, messages: %lld)",
        qUtf16Printable(request.url().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)),
        qUtf16Printable(body.model), static_cast<long long>(body.messages.size()));
    auto *device = new SingleSendBody(body.toJson());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, device->bytesAvailable());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = m_network->post(request, device);
    device->setParent(reply);
    track(reply);
    return reply;
}

void NetworkChatTransport::track(QNetworkReply *reply)
{
    cancelRelease();
    ++m_liveReplies;
    connect(reply, &QObject::destroyed, this, [this] {
        if (--m_liveReplies == 0 && m_releasesWhenIdle)
            m_releaseTimer.start();
    });
}

void NetworkChatTransport::releaseConnectionsWhenIdle(std::chrono::milliseconds idle)
{
    m_releasesWhenIdle = true;
    m_releaseTimer.setInterval(idle);
    if (m_liveReplies == 0)
        m_releaseTimer.start();
}

void NetworkChatTransport::cancelRelease()
{
    m_releasesWhenIdle = false;
    m_releaseTimer.stop();
}

void NetworkChatTransport::release()
{
    m_releasesWhenIdle = false;
    // Also ends the network thread, which is why this never runs while a reply exists.
    m_network->clearConnectionCache();
    m_tls.reset();
    m_tlsBuild = {};
    m_onConnectionsReleased();
}

void NetworkChatTransport::streamRequest(const OpenAIRequest &request, const QString &apiKey,
                                         bool isCustomServer, const CancellationToken &token,
                                         ChatStreamHandlers handlers)
{
    // The transfer keeps the limit on silence itself: Qt's transfer timeout posts a queued
    // call for every chunk of the stream.
    new ChatStreamTransfer(
        send(networkRequest(m_endpoint.chatCompletionsURL, apiKey, std::chrono::milliseconds(0)),
             request),
        token, std::move(handlers), isCustomServer, apiKey, m_endpoint.idleTimeout, this);
}

void NetworkChatTransport::listModels(const QString &apiKey, const CancellationToken &token,
                                      ModelListRequest::Handler onFinished)
{
    qCDebug(lcNetwork, "Asking %ls for its models",
            qUtf16Printable(m_endpoint.modelsURL.toDisplayString(QUrl::RemoveUserInfo)));
    QNetworkRequest request =
        networkRequest(m_endpoint.modelsURL, apiKey, ModelListRequest::timeout);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = m_network->get(request);
    track(reply);
    new ModelListRequest(reply, token, std::move(onFinished), this);
}

void NetworkChatTransport::testConnection(const OpenAIRequest &hello, const QString &apiKey,
                                          bool isCustomServer, const CancellationToken &token,
                                          ConnectionTestHandler onFinished)
{
    QNetworkReply *reply =
        send(networkRequest(m_endpoint.chatCompletionsURL, apiKey, m_endpoint.idleTimeout), hello);
    reply->setParent(this);
    // A 200 is decided on the status line and its body never wanted, so little of it is held.
    ChatStreamTransfer::limitReadBuffer(reply, 16 * 1024);
    auto done = std::make_shared<bool>(false);
    // Only these two are cut at the end: the count of live replies hears the reply go.
    auto watches = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    const auto report = [reply, done, watches, onFinished](bool accepted,
                                                           std::exception_ptr error) {
        if (*done)
            return;
        *done = true;
        for (const QMetaObject::Connection &watch : *watches)
            QObject::disconnect(watch);
        abortAndDeleteLater(reply);
        onFinished(accepted, error);
    };
    token.onCancelled(reply,
                      [report] { report(false, std::make_exception_ptr(CancelledError())); });
    (*watches)[0] = connect(
        reply, &QNetworkReply::metaDataChanged, this,
        [this, reply, report, done, onFinished, token, isCustomServer, apiKey] {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid() || *done)
                return;
            if (status.toInt() == 200)
                return report(true, nullptr);
            // Refused: the service says why in the error body, which the transfer of a
            // request reads (bounded, with the key kept out of it). It owns the reply from
            // here; ours no longer act on it.
            *done = true;
            const auto refused = [onFinished](std::exception_ptr error, AnswerEnd) {
                onFinished(false,
                           error ? error
                                 : std::make_exception_ptr(BrimlarkError::invalidResponse()));
            };
            new ChatStreamTransfer(reply, token, { [](const QString &) {}, {}, refused },
                                   isCustomServer, apiKey, std::nullopt, this);
        });
    (*watches)[1] = connect(reply, &QNetworkReply::finished, this, [reply, report] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            report(status.toInt() == 200, nullptr);
        else if (reply->error() != QNetworkReply::NoError)
            report(false, transportFailure(*reply));
        else
            report(false, std::make_exception_ptr(BrimlarkError::invalidResponse()));
    });
}
