#pragma once

#include "services/ChatTransport.h"
#include "services/NetworkProcessProtocol.h"

#include <QObject>
#include <QSocketNotifier>

#include <map>
#include <memory>

class FeedDownloader;
class NetworkAccess;
class SecretSessionCipher;

// The network process's side of the exchange: reads the program's requests from one file
// descriptor, carries them out with `access` (and Secret Service session ciphers) and writes the
// reports to another. It ends (emits
// `inputEnded`) when the program closes its end, which the program does once nothing is left.
class NetworkProcessHost : public QObject
{
    Q_OBJECT
public:
    NetworkProcessHost(NetworkAccess &access, int input, int output);
    ~NetworkProcessHost() override;

Q_SIGNALS:
    void inputEnded();

private:
    struct Transport
    {
        std::unique_ptr<ChatTransport> transport;
        ChatTransport::Endpoint endpoint;
    };

    void readInput();
    void handle(NetworkProcessProtocol::Message type, QDataStream &fields);
    ChatTransport &transport(quint64 id, const ChatTransport::Endpoint &endpoint);
    void streamRequest(QDataStream &fields);
    void testConnection(QDataStream &fields);
    void download(QDataStream &fields);
    void handleCipher(NetworkProcessProtocol::Message type, QDataStream &fields);
    // Queues a report; reports go out together once the events at hand are handled.
    void post(QByteArray frame);
    void flush();

    NetworkAccess &m_access;
    QSocketNotifier m_input;
    int m_output;
    NetworkProcessProtocol::FrameReader m_reader;
    QByteArray m_pending;
    std::map<quint64, Transport> m_transports;
    std::map<quint64, CancellationToken> m_running;
    std::map<quint64, std::unique_ptr<FeedDownloader>> m_downloads;
    std::map<quint64, std::unique_ptr<SecretSessionCipher>> m_ciphers;
};
