#include "network/ChatStreamReader.h"

#include "models/BrimlarkError.h"
#include "network/ServiceErrorText.h"
#include "network/TransportError.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <algorithm>

namespace {

bool startsWith(QByteArrayView line, std::string_view prefix)
{
    return std::string_view(line.data(), size_t(line.size())).starts_with(prefix);
}

// The value of an event-stream field: the space after the colon is optional, and some
// compatible servers leave it out.
QByteArrayView fieldValue(QByteArrayView line, qsizetype nameLength)
{
    QByteArrayView value = line.sliced(nameLength);
    if (!value.isEmpty() && value.front() == ' ')
        value = value.sliced(1);
    return value;
}

// Lines of an event stream other than data: the event name, id, retry and comments.
bool isOtherEventStreamLine(QByteArrayView line)
{
    return startsWith(line, "event:") || startsWith(line, "id:") || startsWith(line, "retry:")
        || startsWith(line, ":");
}

std::optional<AnswerEnd> endForFinishReason(std::string_view reason)
{
    if (reason == "length")
        return AnswerEnd::lengthLimit;
    if (reason == "content_filter")
        return AnswerEnd::contentFilter;
    return AnswerEnd::complete;
}

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

} // namespace

ChatStreamReader::ChatStreamReader(std::function<void(const QString &)> onUpdate,
                                   std::function<void()> onReasoning)
    : m_onUpdate(std::move(onUpdate))
    , m_onReasoning(std::move(onReasoning))
{ }

bool ChatStreamReader::append(QByteArrayView bytes)
{
    if (m_stopped)
        return false;
    if (!m_hasChunk && m_unrecognisedBody.size() <= maxUnrecognisedBodyBytes) {
        m_unrecognisedBody.append(bytes.first(
            std::min(bytes.size(), maxUnrecognisedBodyBytes + 1 - m_unrecognisedBody.size())));
    }
    const auto result =
        m_splitter.append(bytes, [this](QByteArrayView line, qsizetype readableAfter) {
            return processLine(line, readableAfter);
        });
    if (result == StreamLineSplitter::Result::lineTooLong) {
        fail(std::make_exception_ptr(
            TransportError(QNetworkReply::ProtocolFailure,
                           QCoreApplication::translate(
                               "ChatStreamReader",
                               "The service sent a line longer than 1 MiB, so the answer was "
                               "stopped."))));
    }
    return !m_stopped;
}

void ChatStreamReader::finish()
{
    if (m_stopped)
        return;
    m_splitter.finish([this](QByteArrayView line, qsizetype readableAfter) {
        return processLine(line, readableAfter);
    });
    if (m_stopped || m_hasChunk)
        return;
    // Not one chunk: an error object (or an HTML page) in place of the event stream.
    if (m_unrecognisedBody.size() <= maxUnrecognisedBodyBytes) {
        if (const std::optional<QString> message = serviceErrorMessage(m_unrecognisedBody))
            return failWithServiceMessage(*message);
    }
    if (m_sawOtherLine)
        fail(std::make_exception_ptr(BrimlarkError::invalidResponse()));
}

AnswerEnd ChatStreamReader::end() const
{
    if (m_tooLong)
        return AnswerEnd::tooLong;
    if (m_finishReason)
        return *m_finishReason;
    return m_sawDone ? AnswerEnd::complete : AnswerEnd::cutOff;
}

bool ChatStreamReader::processLine(QByteArrayView line, qsizetype readableAfter)
{
    if (line.isEmpty()) {
        m_inErrorEvent = false; // a blank line ends the event
        return true;
    }
    if (!startsWith(line, "data:")) {
        if (startsWith(line, "event:"))
            m_inErrorEvent = fieldValue(line, 6) == "error";
        else if (!isOtherEventStreamLine(line))
            m_sawOtherLine = true;
        return true;
    }
    const QByteArrayView payload = fieldValue(line, 5);
    if (payload == "[DONE]") {
        m_sawDone = true; // reading goes on: later chunks still count
        return true;
    }
    // The payload ends where the line does.
    const StreamChunkDecoder::Chunk *chunk = m_decoder.decode(
        payload, StreamChunkDecoder::InvalidUtf8::becomesReplacementCharacter, readableAfter);
    if (m_inErrorEvent) {
        failWithErrorEvent(chunk, payload);
        return false;
    }
    if (!chunk)
        return true; // not a chunk: skipped without a trace
    if (!m_hasChunk) {
        m_hasChunk = true;
        m_unrecognisedBody = QByteArray();
    }
    processChunk(*chunk);
    return !m_stopped;
}

void ChatStreamReader::processChunk(const StreamChunkDecoder::Chunk &chunk)
{
    if (chunk.error)
        return failWithServiceMessage(*chunk.error);
    if (!chunk.firstChoice)
        return;
    const StreamChunkDecoder::Choice &choice = *chunk.firstChoice;
    if (choice.finishReason)
        m_finishReason = endForFinishReason(*choice.finishReason);
    if (!choice.delta)
        return;
    if (choice.delta->hasReasoning && m_answer.isEmpty() && m_onReasoning)
        m_onReasoning();
    if (choice.delta->content)
        appendContent(*choice.delta->content);
}

void ChatStreamReader::appendContent(std::string_view content)
{
    const qsizetype room = maxAnswerBytes - m_answerBytes;
    if (qsizetype(content.size()) > room) {
        // Cut at a character's first byte, never inside one.
        qsizetype keep = room;
        while (keep > 0 && (uchar(content[size_t(keep)]) & 0xC0) == 0x80)
            --keep;
        content = content.substr(0, size_t(keep));
        m_tooLong = true;
    }
    m_answerBytes += qsizetype(content.size());
    // Decoded in place at the answer's end, without a temporary text per chunk. Most pieces
    // are a word of ASCII, which is widened directly (Qt's UTF-8 and Latin-1 appends cost more
    // than that in their set-up); the UTF-8 decoder takes over from the first other byte.
    const qsizetype oldSize = m_answer.size();
    m_answer.resize(oldSize + qsizetype(content.size()));
    QChar *out = m_answer.data() + oldSize;
    const char *at = content.data();
    const char *const end = at + content.size();
    for (; at != end && uchar(*at) < 0x80; ++at)
        *out++ = QLatin1Char(*at);
    if (at != end) {
        out = m_toUtf16.appendToBuffer(out, QByteArrayView(at, end));
        m_answer.truncate(out - m_answer.constData());
    }
    m_onUpdate(m_answer);
    if (m_tooLong)
        m_stopped = true;
}

void ChatStreamReader::failWithErrorEvent(const StreamChunkDecoder::Chunk *chunk,
                                          QByteArrayView payload)
{
    QString message;
    if (chunk && chunk->error && !chunk->error->isEmpty())
        message = *chunk->error;
    else if (chunk && chunk->message)
        message = text(*chunk->message);
    else if (!chunk)
        message = QString::fromUtf8(payload).trimmed();
    failWithServiceMessage(message);
}

void ChatStreamReader::fail(std::exception_ptr error)
{
    m_error = error;
    m_stopped = true;
}

void ChatStreamReader::failWithServiceMessage(const QString &message)
{
    const QString shown = boundedServiceText(message);
    fail(std::make_exception_ptr(BrimlarkError::apiError(
        shown.isEmpty()
            ? QCoreApplication::translate("ChatStreamReader", "The service reported an error.")
            : shown)));
}
