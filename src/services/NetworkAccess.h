#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class ChatTransport;
class FeedDownloader;

// Everything of the program that speaks HTTP(S): Qt Network in the network process, and the
// program's messages to that process.
class NetworkAccess
{
public:
    virtual ~NetworkAccess() = default;

    // How many certificates the PEM text `pem` holds that can be read.
    virtual qsizetype certificateCount(const QByteArray &pem) = 0;
    // The chat client's connections; `onConnectionsReleased` is called after each release.
    virtual std::unique_ptr<ChatTransport>
    createChatTransport(std::function<void()> onConnectionsReleased) = 0;
    virtual std::unique_ptr<FeedDownloader> createFeedDownloader() = 0;
};
