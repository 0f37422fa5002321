#include "services/ChatStreamTransfer.h"

#include "models/BrimlarkError.h"
#include "models/OpenAIStreamResponse.h"
#include "services/ReplyErrors.h"

#include <QNetworkReply>

namespace {

// The event-stream field that carries a chunk. The space after the colon is optional in
// server-sent events, and some compatible servers leave it out.
std::optional<QByteArray> dataPayload(const QByteArray &line)
{
    static const QByteArray prefix = QByteArrayLiteral("data:");
    if (!line.startsWith(prefix))
        return std::nullopt;
    QByteArray payload = line.mid(prefix.size());
    if (payload.startsWith(' '))
        payload.remove(0, 1);
    return payload;
}

} // namespace

ChatStreamTransfer::ChatStreamTransfer(QNetworkReply *reply, const CancellationToken &token,
                                       UpdateHandler onUpdate, FinishedHandler onFinished,
                                       QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_onUpdate(std::move(onUpdate))
    , m_onFinished(std::move(onFinished))
{
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ChatStreamTransfer::checkStatus);
    connect(m_reply, &QNetworkReply::readyRead, this, &ChatStreamTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &ChatStreamTransfer::handleFinished);
    token.onCancelled(this, [this] { finish(std::make_exception_ptr(CancelledError())); });
}

ChatStreamTransfer::~ChatStreamTransfer()
{
    // Destroyed with its service while still running: end quietly, nobody is left to tell.
    if (!m_done) {
        m_done = true;
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ChatStreamTransfer::checkStatus()
{
    if (m_done || m_statusAccepted)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    if (status.toInt() != 200) {
        // The body is never read, so the service's own error text never reaches the user.
        finish(std::make_exception_ptr(
            BrimlarkError::apiError(QStringLiteral("HTTP ") + QString::number(status.toInt()))));
        return;
    }
    m_statusAccepted = true;
}

void ChatStreamTransfer::readAvailable()
{
    checkStatus();
    if (m_done || !m_statusAccepted)
        return;
    const QList<QByteArray> lines = m_splitter.append(m_reply->readAll());
    for (const QByteArray &line : lines) {
        processLine(line);
        if (m_done) // cancelled from inside onUpdate
            return;
    }
}

void ChatStreamTransfer::handleFinished()
{
    checkStatus();
    if (m_done)
        return;
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(transportFailure(*m_reply));
        return;
    }
    if (!m_statusAccepted) {
        finish(std::make_exception_ptr(BrimlarkError::invalidResponse()));
        return;
    }
    readAvailable();
    if (m_done)
        return;
    // The body may end without a final line terminator.
    for (const QByteArray &line : m_splitter.finish()) {
        processLine(line);
        if (m_done)
            return;
    }
    m_onUpdate(m_answer);
    if (!m_done)
        finish(nullptr);
}

void ChatStreamTransfer::processLine(const QByteArray &line)
{
    const std::optional<QByteArray> payload = dataPayload(line);
    if (!payload || *payload == "[DONE]")
        return; // also empty lines, comments, event names and other fields
    // Lines are decoded as UTF-8 first, so a malformed byte becomes U+FFFD instead of costing
    // the whole chunk.
    const std::optional<OpenAIStreamResponse> chunk =
        OpenAIStreamResponse::fromJson(QString::fromUtf8(*payload).toUtf8());
    if (!chunk || !chunk->choices || chunk->choices->isEmpty())
        return;
    const OpenAIStreamResponse::StreamChoice &choice = chunk->choices->front();
    if (!choice.delta || !choice.delta->content)
        return;
    m_answer += *choice.delta->content;
    m_onUpdate(m_answer);
}

void ChatStreamTransfer::finish(std::exception_ptr error)
{
    if (m_done)
        return;
    m_done = true;
    m_reply->disconnect(this);
    // Aborting from inside one of the reply's own signals (the status at metaDataChanged)
    // upsets QNetworkReply, so the connection is dropped once the signal has returned.
    QNetworkReply *reply = m_reply;
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
    deleteLater();
    FinishedHandler onFinished = std::move(m_onFinished);
    onFinished(error);
}
