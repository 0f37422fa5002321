#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

// Fetches the update feed, one download at a time. Implemented over Qt Network in the network
// process, and by the program as messages to it.
// Destroying it aborts a download under way without reporting it.
class FeedDownloader
{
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

    virtual ~FeedDownloader() = default;

    // Starts a download, when none is running; `onFinished` gets its result once.
    virtual void download(const Request &request,
                          std::function<void(const Result &result)> onFinished) = 0;
    virtual bool isRunning() const = 0;
};
