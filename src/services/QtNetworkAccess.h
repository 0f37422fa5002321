#pragma once

#include "services/NetworkAccess.h"

// The network process's clients, all over Qt Network.
class QtNetworkAccess : public NetworkAccess
{
public:
    qsizetype certificateCount(const QByteArray &pem) override;
    std::unique_ptr<ChatTransport>
    createChatTransport(std::function<void()> onConnectionsReleased) override;
    std::unique_ptr<FeedDownloader> createFeedDownloader() override;
};
