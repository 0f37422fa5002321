#include "services/NetworkProcessProtocol.h"

#include "models/BrimlarkError.h"
#include "services/TransportError.h"
#include "utilities/Cancellation.h"

#include <QtEndian>

#include <stdexcept>

namespace NetworkProcessProtocol {

namespace {
enum class ErrorType : quint8 { none, brimlark, transport, cancelled, other };
} // namespace

std::optional<QByteArray> FrameReader::next()
{
    if (m_broken || m_buffer.size() - m_read < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_read);
    if (length > quint32(maximumFrameBytes)) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() - m_read - 4 < qsizetype(length))
        return std::nullopt;
    QByteArray payload = m_buffer.sliced(m_read + 4, length);
    m_read += 4 + length;
    // Drop what was read once it is the larger part, so a long exchange does not pile up, and
    // let the memory go once all is read: a burst's buffer is not kept for the next one.
    if (m_read == m_buffer.size()) {
        m_buffer.clear();
        m_read = 0;
    } else if (m_read > m_buffer.size() / 2) {
        m_buffer.remove(0, m_read);
        m_read = 0;
    }
    return payload;
}

QDataStream &operator<<(QDataStream &out, const WireError &wire)
{
    if (!wire.error)
        return out << quint8(ErrorType::none);
    try {
        std::rethrow_exception(wire.error);
    } catch (const BrimlarkError &error) {
        out << quint8(ErrorType::brimlark) << quint8(error.kind()) << error.payload()
            << error.details();
    } catch (const TransportError &error) {
        out << quint8(ErrorType::transport) << qint32(error.code())
            << QString::fromUtf8(error.what());
    } catch (const CancelledError &) {
        out << quint8(ErrorType::cancelled);
    } catch (const std::exception &error) {
        out << quint8(ErrorType::other) << QString::fromUtf8(error.what());
    }
    return out;
}

QDataStream &operator>>(QDataStream &in, WireError &wire)
{
    quint8 type = 0;
    in >> type;
    wire.error = nullptr;
    switch (ErrorType(type)) {
    case ErrorType::none:
        break;
    case ErrorType::brimlark: {
        quint8 kind = 0;
        QString payload;
        QString details;
        in >> kind >> payload >> details;
        if (kind > quint8(BrimlarkError::Kind::keyUnavailable))
            in.setStatus(QDataStream::ReadCorruptData);
        else
            wire.error = std::make_exception_ptr(
                BrimlarkError::restored(BrimlarkError::Kind(kind), payload, details));
        break;
    }
    case ErrorType::transport: {
        qint32 code = 0;
        QString description;
        in >> code >> description;
        wire.error = std::make_exception_ptr(TransportError(code, description));
        break;
    }
    case ErrorType::cancelled:
        wire.error = std::make_exception_ptr(CancelledError());
        break;
    case ErrorType::other: {
        QString description;
        in >> description;
        wire.error = std::make_exception_ptr(std::runtime_error(description.toStdString()));
        break;
    }
    default:
        in.setStatus(QDataStream::ReadCorruptData);
    }
    return in;
}

QDataStream &operator<<(QDataStream &out, const OpenAIRequest &request)
{
    out << request.model << qint64(request.messages.size());
    for (const OpenAIRequest::Message &message : request.messages)
        out << message.role << message.content;
    return out << request.maxTokens << request.stream;
}

QDataStream &operator>>(QDataStream &in, OpenAIRequest &request)
{
    qint64 count = 0;
    in >> request.model >> count;
    request.messages.clear();
    // Each message takes at least two length fields, so the count cannot exceed the frame.
    for (qint64 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        OpenAIRequest::Message message;
        in >> message.role >> message.content;
        request.messages.append(std::move(message));
    }
    return in >> request.maxTokens >> request.stream;
}

QDataStream &operator<<(QDataStream &out, const ChatTransport::Endpoint &endpoint)
{
    return out << endpoint.chatCompletionsURL << qint64(endpoint.idleTimeout.count())
               << endpoint.extraCaCertificates;
}

QDataStream &operator>>(QDataStream &in, ChatTransport::Endpoint &endpoint)
{
    qint64 idleTimeout = 0;
    in >> endpoint.chatCompletionsURL >> idleTimeout >> endpoint.extraCaCertificates;
    endpoint.idleTimeout = std::chrono::milliseconds(idleTimeout);
    return in;
}

QDataStream &operator<<(QDataStream &out, AnswerEnd end)
{
    return out << quint8(end);
}

QDataStream &operator>>(QDataStream &in, AnswerEnd &end)
{
    quint8 value = 0;
    in >> value;
    if (value > quint8(AnswerEnd::tooLong))
        in.setStatus(QDataStream::ReadCorruptData);
    end = AnswerEnd(value);
    return in;
}

} // namespace NetworkProcessProtocol
