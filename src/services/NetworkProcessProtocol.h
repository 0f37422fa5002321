#pragma once

#include "services/ChatStreamHandlers.h"
#include "services/ChatTransport.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <exception>
#include <optional>

// The messages between the program and its network process, which speaks HTTP(S) for it and
// holds the Secret Service session's cipher, so that Qt Network and the cryptography libraries
// never enter the program. A message is a frame: its length (32 bits, big-endian), then its type
// and its fields in QDataStream's form.
namespace NetworkProcessProtocol {

// The process's one argument. It changes whenever a message does, so that a network process of
// another build refuses to start instead of misreading the program.
constexpr char version[] = "1";
// The form of the fields, the same at both ends.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

enum class Message : quint8 {
    // The program's requests, each naming the transport or the operation it is for.
    streamRequest, // id, transport, endpoint, request, key, isCustomServer
    testConnection, // id, transport, endpoint, hello, key
    cancel, // id
    prepareForRequest, // transport, endpoint
    releaseConnectionsWhenIdle, // transport, milliseconds
    countCertificates, // id, pem
    download, // id, url, extra CAs, maximum bytes, timeout in milliseconds
    cancelDownload, // id
    openCipher, // id
    agreeCipher, // id, the service's public value
    decryptSecret, // id, iv, cipher text
    closeCipher, // id
    // The network process's reports.
    update, // id, the text appended to the answer since the last update
    reasoning, // id
    finished, // id, error, AnswerEnd
    connectionTested, // id, accepted, error
    connectionsReleased, // transport
    certificatesCounted, // id, count
    downloaded, // id, body, error
    cipherOpened, // id, whether a key pair was made, our public value
    cipherAgreed, // id, whether the service's value was valid
    secretDecrypted, // id, whether it decrypted, the plain secret
};

// Far above any request or answer the program allows; a longer frame means the peer is broken.
constexpr qsizetype maximumFrameBytes = 64 * 1024 * 1024;

// Splits what arrives into frames.
class FrameReader
{
public:
    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next whole frame's payload (type and fields), if one is in.
    std::optional<QByteArray> next();
    // A frame announced more than maximumFrameBytes; nothing more can be read.
    bool isBroken() const { return m_broken; }

private:
    QByteArray m_buffer;
    qsizetype m_read = 0;
    bool m_broken = false;
};

// An error as it crosses between the processes: the program's own errors, transfer failures and
// cancellations keep their type; anything else arrives as a std::runtime_error with its text.
struct WireError
{
    std::exception_ptr error;
};

QDataStream &operator<<(QDataStream &out, const WireError &error);
QDataStream &operator>>(QDataStream &in, WireError &error);
QDataStream &operator<<(QDataStream &out, const OpenAIRequest &request);
QDataStream &operator>>(QDataStream &in, OpenAIRequest &request);
QDataStream &operator<<(QDataStream &out, const ChatTransport::Endpoint &endpoint);
QDataStream &operator>>(QDataStream &in, ChatTransport::Endpoint &endpoint);
QDataStream &operator<<(QDataStream &out, AnswerEnd end);
QDataStream &operator>>(QDataStream &in, AnswerEnd &end);

// Writes `type` and `fields` as one frame.
template<typename... Fields> QByteArray frame(Message type, const Fields &...fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << quint32(0) << quint8(type);
    (out << ... << fields);
    const quint32 length = quint32(bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(length >> (24 - 8 * i));
    return bytes;
}

} // namespace NetworkProcessProtocol
