#include "network/FeedDownloader.h"

#include "network/ExtraCaTrust.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

enum class ReplyEnd { none, tooLarge, timedOut };

FeedDownloader::Result resultOf(QNetworkReply &reply, ReplyEnd end, qsizetype maximumBytes)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (end == ReplyEnd::tooLarge)
        return {
            {},
            FeedDownloader::tr("The update feed is larger than %1 KiB.").arg(maximumBytes / 1024)
        };
    if (end == ReplyEnd::timedOut || reply.error() == QNetworkReply::OperationCanceledError)
        return { {}, FeedDownloader::tr("The update feed did not answer in time.") };
    if (reply.error() != QNetworkReply::NoError && status == 0)
        return {
            {},
            FeedDownloader::tr("The update feed could not be reached: %1").arg(reply.errorString())
        };
    if (status != 200)
        return { {}, FeedDownloader::tr("The update feed answered HTTP %1.").arg(status) };
    return { reply.readAll(), {} };
}

} // namespace

FeedDownloader::FeedDownloader()
    : m_network(new QNetworkAccessManager(this))
{ }

FeedDownloader::~FeedDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void FeedDownloader::download(const Request &feed,
                              std::function<void(const Result &result)> onFinished)
{
    if (m_reply)
        return;
    QNetworkRequest request(feed.url);
    // Redirects may move between https addresses, never to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(int(feed.timeout.count()));
    request.setRawHeader("Accept", "application/json");
    if (!feed.extraCaCertificates.isEmpty())
        request.setSslConfiguration(tlsConfigurationTrusting(feed.extraCaCertificates));
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    auto end = std::make_shared<ReplyEnd>(ReplyEnd::none);
    connect(reply, &QNetworkReply::readyRead, this, [reply, end, maximumBytes = feed.maximumBytes] {
        if (reply->bytesAvailable() > maximumBytes && *end == ReplyEnd::none) {
            *end = ReplyEnd::tooLarge;
            reply->abort();
        }
    });
    // The transfer timeout covers silence; this covers a feed that trickles forever.
    QTimer::singleShot(feed.timeout, reply, [reply, end] {
        if (reply->isRunning() && *end == ReplyEnd::none) {
            *end = ReplyEnd::timedOut;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, end, maximumBytes = feed.maximumBytes, onFinished] {
                reply->deleteLater();
                m_reply.clear();
                onFinished(resultOf(*reply, *end, maximumBytes));
            });
}
