#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class ChatTransport;
class FeedDownloader;

// What the run-time network module provides: everything of the program that speaks HTTP(S),
// so that a start maps the network and TLS libraries only once they are needed.
class NetworkAccess
{
public:
    // The module's factory, `NetworkAccess *()` with C linkage. The number changes whenever
    // this interface or those it hands out do, so a module of another build is refused.
    static constexpr char factoryName[] = "brimlark_create_network_access_1";

    virtual ~NetworkAccess() = default;

    // How many certificates the PEM text `pem` holds that can be read.
    virtual qsizetype certificateCount(const QByteArray &pem) const = 0;
    // The chat client's connections; `onConnectionsReleased` is called after each release.
    virtual std::unique_ptr<ChatTransport>
    createChatTransport(std::function<void()> onConnectionsReleased) = 0;
    virtual std::unique_ptr<FeedDownloader> createFeedDownloader() = 0;
};
