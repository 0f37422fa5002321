#pragma once

#include "services/FeedDownloader.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// The update feed's download over Qt Network.
class NetworkFeedDownloader : public QObject, public FeedDownloader
{
    Q_OBJECT
public:
    NetworkFeedDownloader();
    ~NetworkFeedDownloader() override;

    void download(const Request &request,
                  std::function<void(const Result &result)> onFinished) override;
    bool isRunning() const override { return !m_reply.isNull(); }

private:
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
};
