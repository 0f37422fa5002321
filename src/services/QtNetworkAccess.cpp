#include "services/QtNetworkAccess.h"

#include "services/NetworkChatTransport.h"
#include "services/NetworkFeedDownloader.h"

#include <QSslCertificate>

qsizetype QtNetworkAccess::certificateCount(const QByteArray &pem)
{
    return QSslCertificate::fromData(pem).size();
}

std::unique_ptr<ChatTransport>
QtNetworkAccess::createChatTransport(std::function<void()> onConnectionsReleased)
{
    return std::make_unique<NetworkChatTransport>(std::move(onConnectionsReleased));
}

std::unique_ptr<FeedDownloader> QtNetworkAccess::createFeedDownloader()
{
    return std::make_unique<NetworkFeedDownloader>();
}
