#pragma once

#include "models/StreamChunkDecoder.h"
#include "network/ChatStreamHandlers.h"
#include "network/StreamLineSplitter.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <exception>
#include <functional>

// Reads the body of one streamed chat completion: its event-stream lines, their chunks and the
// growing answer. It works on bytes alone, so a transfer, a test or a fuzzer can feed it.
class ChatStreamReader
{
public:
    // Past this many UTF-8 bytes the answer is cut (500 tokens are a few KiB).
    static constexpr qsizetype maxAnswerBytes = 256 * 1024;
    // The start of a body that holds no chunk is kept this far, to tell what it was.
    static constexpr qsizetype maxUnrecognisedBodyBytes = 64 * 1024;

    ChatStreamReader(std::function<void(const QString &)> onUpdate,
                     std::function<void()> onReasoning);

    // Reads the next piece of the body. False once the reader has stopped (the stream reported
    // an error, sent a line too long, or the answer reached its limit): read no further.
    bool append(QByteArrayView bytes);
    // The body has ended; reads what is left. Does nothing once stopped.
    void finish();
    // Reads nothing more, from now on (the reader's owner has given up on the stream).
    void stop() { m_stopped = true; }
    // The failure the body reported, or null.
    std::exception_ptr error() const { return m_error; }
    // How the answer ended; meaningful after finish() or a stop without error.
    AnswerEnd end() const;
    const QString &answer() const { return m_answer; }
    // At least one line was a valid chunk.
    bool hasChunk() const { return m_hasChunk; }

private:
    bool processLine(QByteArrayView line, qsizetype readableAfter);
    void processChunk(const StreamChunkDecoder::Chunk &chunk);
    void appendContent(std::string_view content);
    // The data of an "error" event: the service's message, else the payload itself.
    void failWithErrorEvent(const StreamChunkDecoder::Chunk *chunk, QByteArrayView payload);
    void fail(std::exception_ptr error);
    void failWithServiceMessage(const QString &message);

    std::function<void(const QString &)> m_onUpdate;
    std::function<void()> m_onReasoning;
    StreamLineSplitter m_splitter;
    StreamChunkDecoder m_decoder;
    QStringDecoder m_toUtf16 { QStringDecoder::Utf8, QStringDecoder::Flag::Stateless };
    QString m_answer;
    qsizetype m_answerBytes = 0;
    QByteArray m_unrecognisedBody; // the body's start while no chunk has come
    std::exception_ptr m_error;
    std::optional<AnswerEnd> m_finishReason;
    bool m_stopped = false;
    bool m_tooLong = false;
    bool m_hasChunk = false;
    bool m_sawDone = false;
    bool m_sawOtherLine = false; // a line that is no part of an event stream
    bool m_inErrorEvent = false; // after "event: error", until the blank line ending the event
};
