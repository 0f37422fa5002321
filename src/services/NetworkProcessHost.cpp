#include "services/NetworkProcessHost.h"

#include "services/FeedDownloader.h"
#include "services/NetworkAccess.h"
#include "services/OpenSslSecretSessionCipher.h"
#include "utilities/WriteAll.h"

#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

using namespace NetworkProcessProtocol;

namespace NetworkProcessProtocol {

// What a chat request and a connection test begin with.
struct RequestFields
{
    quint64 id = 0;
    quint64 transportId = 0;
    ChatTransport::Endpoint endpoint;
    OpenAIRequest request;
    QString apiKey;
};

QDataStream &operator>>(QDataStream &in, RequestFields &fields)
{
    return in >> fields.id >> fields.transportId >> fields.endpoint >> fields.request
        >> fields.apiKey;
}

} // namespace NetworkProcessProtocol

namespace {
constexpr qsizetype readPieceBytes = 64 * 1024;

// How a request ends whose fields could not be read, which the program never sends.
WireError unreadableRequest()
{
    return { std::make_exception_ptr(
        std::runtime_error("The network process could not read the request.")) };
}

bool operator==(const ChatTransport::Endpoint &a, const ChatTransport::Endpoint &b)
{
    return a.chatCompletionsURL == b.chatCompletionsURL && a.idleTimeout == b.idleTimeout
        && a.extraCaCertificates == b.extraCaCertificates;
}
} // namespace

NetworkProcessHost::NetworkProcessHost(NetworkAccess &access, int input, int output)
    : m_access(access)
    , m_input(input, QSocketNotifier::Read)
    , m_output(output)
{
    connect(&m_input, &QSocketNotifier::activated, this, &NetworkProcessHost::readInput);
}

NetworkProcessHost::~NetworkProcessHost() = default;

void NetworkProcessHost::readInput()
{
    QByteArray piece(readPieceBytes, Qt::Uninitialized);
    const ssize_t length = ::read(int(m_input.socket()), piece.data(), size_t(piece.size()));
    if (length < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (length <= 0) {
        m_input.setEnabled(false);
        Q_EMIT inputEnded();
        return;
    }
    m_reader.append(QByteArrayView(piece).first(length));
    while (const std::optional<QByteArray> payload = m_reader.next()) {
        QDataStream fields(*payload);
        fields.setVersion(streamVersion);
        quint8 type = 0;
        fields >> type;
        handle(Message(type), fields);
    }
    if (m_reader.isBroken()) {
        std::fputs("brimlark-network: the program sent a frame beyond the limit\n", stderr);
        m_input.setEnabled(false);
        Q_EMIT inputEnded();
    }
}

void NetworkProcessHost::handle(Message type, QDataStream &fields)
{
    switch (type) {
    case Message::streamRequest:
        return streamRequest(fields);
    case Message::testConnection:
        return testConnection(fields);
    case Message::cancel: {
        quint64 id = 0;
        fields >> id;
        // A copy: the transfer's end, inside cancel(), takes it out of m_running.
        if (const auto running = m_running.find(id); running != m_running.end())
            CancellationToken(running->second).cancel();
        return;
    }
    case Message::prepareForRequest: {
        quint64 transportId = 0;
        ChatTransport::Endpoint endpoint;
        fields >> transportId >> endpoint;
        transport(transportId, endpoint).prepareForRequest();
        return;
    }
    case Message::releaseConnectionsWhenIdle: {
        quint64 transportId = 0;
        qint64 milliseconds = 0;
        fields >> transportId >> milliseconds;
        if (const auto found = m_transports.find(transportId); found != m_transports.end())
            found->second.transport->releaseConnectionsWhenIdle(
                std::chrono::milliseconds(milliseconds));
        else
            post(frame(Message::connectionsReleased, transportId));
        return;
    }
    case Message::countCertificates: {
        quint64 id = 0;
        QByteArray pem;
        fields >> id >> pem;
        post(frame(Message::certificatesCounted, id, qint64(m_access.certificateCount(pem))));
        return;
    }
    case Message::download:
        return download(fields);
    case Message::cancelDownload: {
        quint64 id = 0;
        fields >> id;
        m_downloads.erase(id); // aborts it without a report
        return;
    }
    case Message::openCipher:
    case Message::agreeCipher:
    case Message::decryptSecret:
    case Message::closeCipher:
        return handleCipher(type, fields);
    default:
        std::fprintf(stderr, "brimlark-network: unknown message %d\n", int(type));
    }
}

ChatTransport &NetworkProcessHost::transport(quint64 id, const ChatTransport::Endpoint &endpoint)
{
    auto found = m_transports.find(id);
    if (found == m_transports.end()) {
        auto transport = m_access.createChatTransport(
            [this, id] { post(frame(Message::connectionsReleased, id)); });
        transport->setEndpoint(endpoint);
        found = m_transports.emplace(id, Transport { std::move(transport), endpoint }).first;
    } else if (!(found->second.endpoint == endpoint)) {
        // Setting an endpoint drops the TLS set-up kept for the last one: only on a change.
        found->second.transport->setEndpoint(endpoint);
        found->second.endpoint = endpoint;
    }
    return *found->second.transport;
}

void NetworkProcessHost::streamRequest(QDataStream &fields)
{
    RequestFields request;
    bool isCustomServer = false;
    fields >> request >> isCustomServer;
    const quint64 id = request.id;
    if (fields.status() != QDataStream::Ok)
        return post(frame(Message::finished, id, unreadableRequest(), AnswerEnd::complete));
    const CancellationToken token;
    m_running.emplace(id, token);
    auto sent = std::make_shared<qsizetype>(0);
    transport(request.transportId, request.endpoint)
        .streamRequest(request.request, request.apiKey, isCustomServer, token,
                       { .onUpdate =
                             [this, id, sent](const QString &answerSoFar) {
                                 post(frame(Message::update, id, answerSoFar.sliced(*sent)));
                                 *sent = answerSoFar.size();
                             },
                         .onReasoning = [this, id] { post(frame(Message::reasoning, id)); },
                         .onFinished =
                             [this, id](std::exception_ptr error, AnswerEnd end) {
                                 m_running.erase(id);
                                 post(frame(Message::finished, id, WireError { error }, end));
                             } });
}

void NetworkProcessHost::testConnection(QDataStream &fields)
{
    RequestFields hello;
    fields >> hello;
    const quint64 id = hello.id;
    if (fields.status() != QDataStream::Ok)
        return post(frame(Message::connectionTested, id, false, unreadableRequest()));
    const CancellationToken token;
    m_running.emplace(id, token);
    transport(hello.transportId, hello.endpoint)
        .testConnection(
            hello.request, hello.apiKey, token,
            [this, id](bool accepted, std::exception_ptr error) {
                m_running.erase(id);
                post(frame(Message::connectionTested, id, accepted, WireError { error }));
            });
}

void NetworkProcessHost::download(QDataStream &fields)
{
    quint64 id = 0;
    FeedDownloader::Request request;
    qint64 maximumBytes = 0;
    qint64 timeout = 0;
    fields >> id >> request.url >> request.extraCaCertificates >> maximumBytes >> timeout;
    request.maximumBytes = maximumBytes;
    request.timeout = std::chrono::milliseconds(timeout);
    FeedDownloader &downloader =
        *m_downloads.emplace(id, m_access.createFeedDownloader()).first->second;
    downloader.download(request, [this, id](const FeedDownloader::Result &result) {
        post(frame(Message::downloaded, id, result.body, result.error));
        // Not from inside its own callback.
        QTimer::singleShot(0, this, [this, id] { m_downloads.erase(id); });
    });
}

void NetworkProcessHost::handleCipher(Message type, QDataStream &fields)
{
    quint64 id = 0;
    fields >> id;
    if (type == Message::openCipher) {
        std::unique_ptr<SecretSessionCipher> cipher;
        try {
            cipher = std::make_unique<OpenSslSecretSessionCipher>();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "brimlark-network: %s\n", error.what());
        }
        const QByteArray publicKey = cipher ? cipher->publicKey() : QByteArray();
        if (cipher)
            m_ciphers[id] = std::move(cipher);
        return post(frame(Message::cipherOpened, id, !publicKey.isEmpty(), publicKey));
    }
    if (type == Message::closeCipher) {
        m_ciphers.erase(id);
        return;
    }
    const auto found = m_ciphers.find(id);
    SecretSessionCipher *cipher = found == m_ciphers.end() ? nullptr : found->second.get();
    if (type == Message::agreeCipher) {
        QByteArray servicePublicKey;
        fields >> servicePublicKey;
        return post(frame(Message::cipherAgreed, id, cipher && cipher->agree(servicePublicKey)));
    }
    QByteArray iv;
    QByteArray cipherText;
    fields >> iv >> cipherText;
    const std::optional<QByteArray> secret =
        cipher ? cipher->decrypt(iv, cipherText) : std::nullopt;
    post(frame(Message::secretDecrypted, id, secret.has_value(), secret.value_or(QByteArray())));
}

void NetworkProcessHost::post(QByteArray frame)
{
    if (m_pending.isEmpty())
        QTimer::singleShot(0, this, &NetworkProcessHost::flush);
    m_pending += frame;
}

void NetworkProcessHost::flush()
{
    // A write that fails means the program is gone; its end of the input follows.
    writeAll(m_output, m_pending);
    m_pending.clear();
}
