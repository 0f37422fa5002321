#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the update feed over Qt Network, one download at a time. Destroying it aborts a
// download under way without reporting it.
class FeedDownloader : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl url; // https only; redirects may not lead to plain http
        // PEM certificates of CAs trusted besides the system's; may be empty.
        QByteArray extraCaCertificates;
        qsizetype maximumBytes = 0;
        // For the whole download, however slowly the feed trickles.
        std::chrono::milliseconds timeout {};
    };

    // The body of a 200 answer, or why there is none, in one sentence.
    struct Result
    {
        QByteArray body;
        QString error;
    };

    FeedDownloader();
    ~FeedDownloader() override;

    // Starts a download, when none is running; `onFinished` gets its result once.
    void download(const Request &request, std::function<void(const Result &result)> onFinished);
    bool isRunning() const { return !m_reply.isNull(); }

private:
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
};
