#include "services/OpenAIAPIService.h"

#include "models/BrimlarkError.h"
#include "services/ChatStreamTransfer.h"
#include "services/EndpointConfigurationError.h"
#include "services/ExtraCaTrust.h"
#include "services/KeychainManager.h"
#include "services/ReplyDisposal.h"
#include "services/ReplyErrors.h"
#include "services/SingleSendBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <stdexcept>

namespace {

// A line break in the key would end the header early and let the rest be read as headers of
// its own; other control characters (a tab apart) have no business in a header either.
bool isSafeHeaderValue(const QString &value)
{
    return std::none_of(value.begin(), value.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
    });
}

} // namespace

OpenAIAPIService::OpenAIAPIService(OpenAIEndpointConfiguration configuration,
                                   KeychainManager &keychain, QObject *parent)
    : QObject(parent)
    , m_keychain(keychain)
    , m_network(new QNetworkAccessManager(this))
{
    // One build at a time, and no thread kept once it is done.
    m_tlsWorker.setMaxThreadCount(1);
    m_tlsWorker.setExpiryTimeout(0);
    m_releaseTimer.setSingleShot(true);
    connect(&m_releaseTimer, &QTimer::timeout, this, &OpenAIAPIService::release);
    setConfiguration(std::move(configuration));
}

void OpenAIAPIService::setConfiguration(OpenAIEndpointConfiguration configuration)
{
    m_configuration = std::move(configuration);
    m_tls.reset();
    m_tlsBuild = {}; // one under way is for the CAs of before
}

const QSslConfiguration *OpenAIAPIService::tlsConfiguration() const
{
    if (m_configuration.extraCaCertificates.isEmpty())
        return nullptr;
    // Built for the first request, or ahead of it (waited for if still under way), and kept for
    // the next ones until the connections are released.
    if (!m_tls) {
        m_tls = m_tlsBuild.isValid()
            ? m_tlsBuild.result()
            : tlsConfigurationTrusting(m_configuration.extraCaCertificates);
        m_tlsBuild = {};
    }
    return &*m_tls;
}

void OpenAIAPIService::prepareForRequest()
{
    cancelRelease();
    if (m_configuration.extraCaCertificates.isEmpty() || m_tls || m_tlsBuild.isValid())
        return;
    m_tlsBuild = QtConcurrent::run(&m_tlsWorker, &tlsConfigurationTrusting,
                                   m_configuration.extraCaCertificates);
}

OpenAIAPIService::~OpenAIAPIService() = default;

void OpenAIAPIService::post(std::function<void()> call)
{
    QTimer::singleShot(0, this, std::move(call));
}

std::exception_ptr OpenAIAPIService::prepare(const QString &apiKey, QNetworkRequest &request) const
{
    if (!m_configuration.isUsable())
        return std::make_exception_ptr(EndpointConfigurationError(m_configuration.problem));
    if (!isSafeHeaderValue(apiKey)) {
        return std::make_exception_ptr(std::invalid_argument(
            "The API key contains a line break or another control character. Please enter it "
            "again in settings."));
    }
    request.setUrl(m_configuration.chatCompletionsURL);
    request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(int(m_configuration.idleTimeout.count()));
    // A redirect would carry the key to wherever it points; report it as the status it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (const QSslConfiguration *tls = tlsConfiguration())
        request.setSslConfiguration(*tls);
    return nullptr;
}

QNetworkReply *OpenAIAPIService::send(QNetworkRequest request, const OpenAIRequest &body)
{
    auto *device = new SingleSendBody(body.toJson());
    request.setHeader(QNetworkRequest::ContentLengthHeader, device->bytesAvailable());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = m_network->post(request, device);
    device->setParent(reply);
    cancelRelease();
    ++m_liveReplies;
    connect(reply, &QObject::destroyed, this, [this] {
        if (--m_liveReplies == 0 && m_releasesWhenIdle)
            m_releaseTimer.start();
    });
    return reply;
}

void OpenAIAPIService::releaseConnectionsWhenIdle(std::chrono::milliseconds idle)
{
    m_releasesWhenIdle = true;
    m_releaseTimer.setInterval(idle);
    if (m_liveReplies == 0)
        m_releaseTimer.start();
}

void OpenAIAPIService::cancelRelease()
{
    m_releasesWhenIdle = false;
    m_releaseTimer.stop();
}

void OpenAIAPIService::release()
{
    m_releasesWhenIdle = false;
    // Also ends the network thread, which is why this never runs while a reply exists.
    m_network->clearConnectionCache();
    m_tls.reset();
    m_tlsBuild = {};
    Q_EMIT connectionsReleased();
}

void OpenAIAPIService::streamRequest(const OpenAIRequest &request, const QString &apiKey,
                                     const CancellationToken &token, ChatStreamHandlers handlers)
{
    if (token.isCancelled()) {
        post([onFinished = handlers.onFinished] {
            onFinished(std::make_exception_ptr(CancelledError()), AnswerEnd::complete);
        });
        return;
    }
    QNetworkRequest networkRequest;
    if (std::exception_ptr error = prepare(apiKey, networkRequest)) {
        post([onFinished = handlers.onFinished, error] { onFinished(error, AnswerEnd::complete); });
        return;
    }
    const bool isCustomServer = m_configuration.chatCompletionsURL
        != OpenAIEndpointConfiguration::defaultChatCompletionsURL();
    new ChatStreamTransfer(send(networkRequest, request), token, std::move(handlers),
                           isCustomServer, apiKey, this);
}

void OpenAIAPIService::testConnection(const CancellationToken &token,
                                      ConnectionTestHandler onFinished)
{
    const KeychainManager::APIKeyRead stored = m_keychain.readAPIKey();
    std::exception_ptr error;
    QNetworkRequest networkRequest;
    if (token.isCancelled())
        error = std::make_exception_ptr(CancelledError());
    else if (!stored.key)
        error = std::make_exception_ptr(stored.missingKeyError());
    else
        error = prepare(*stored.key, networkRequest);
    if (error) {
        post([onFinished, error] { onFinished(false, error); });
        return;
    }

    const OpenAIRequest hello {
        model(), { { QStringLiteral("user"), QStringLiteral("Hi") } }, 10, false
    };
    QNetworkReply *reply = send(networkRequest, hello);
    reply->setParent(this);
    // The answer is in the status line; the body is never wanted, so little of it is held.
    ChatStreamTransfer::limitReadBuffer(reply, 16 * 1024);
    auto done = std::make_shared<bool>(false);
    const auto report = [this, reply, done, onFinished](bool accepted, std::exception_ptr error) {
        if (*done)
            return;
        *done = true;
        reply->disconnect(this); // only ours: the reply's own connections carry the abort
        abortAndDeleteLater(reply);
        onFinished(accepted, error);
    };
    token.onCancelled(reply,
                      [report] { report(false, std::make_exception_ptr(CancelledError())); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, report] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            report(status.toInt() == 200,
                   nullptr); // any other status: the key or request was refused
    });
    connect(reply, &QNetworkReply::finished, this, [reply, report] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            report(status.toInt() == 200, nullptr);
        else if (reply->error() != QNetworkReply::NoError)
            report(false, transportFailure(*reply));
        else
            report(false, std::make_exception_ptr(BrimlarkError::invalidResponse()));
    });
}
