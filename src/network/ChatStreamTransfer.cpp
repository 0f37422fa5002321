#include "network/ChatStreamTransfer.h"

#include "models/BrimlarkError.h"
#include "network/ReplyDisposal.h"
#include "network/ReplyErrors.h"
#include "network/ServiceErrorText.h"
#include "utilities/FailureMessage.h"
#include "utilities/Logging.h"

#include <QDateTime>
#include <QNetworkReply>

namespace {
// How much of the body is read per call, and how much Qt may hold for us meanwhile.
constexpr qsizetype readPieceBytes = 64 * 1024;
constexpr qint64 replyBufferBytes = 256 * 1024;

// Qt reports an HTTP error status as a content, protocol or server error once the body is in;
// the codes below those are failures of the connection itself, which cut the body short.
bool bodyArrivedWhole(const QNetworkReply &reply)
{
    return reply.error() == QNetworkReply::NoError
        || reply.error() >= QNetworkReply::ContentAccessDenied;
}
} // namespace

ChatStreamTransfer::ChatStreamTransfer(QNetworkReply *reply, const CancellationToken &token,
                                       ChatStreamHandlers handlers, bool isCustomServer,
                                       QString apiKey,
                                       std::optional<std::chrono::milliseconds> silenceLimit,
                                       QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_handlers(std::move(handlers))
    , m_reader(
          [this](const QString &answer) {
              if (!m_done)
                  m_handlers.onUpdate(answer);
          },
          [this] {
              if (!m_done && m_handlers.onReasoning)
                  m_handlers.onReasoning();
          })
    , m_readBuffer(readPieceBytes + 1, Qt::Uninitialized)
    , m_isCustomServer(isCustomServer)
    , m_apiKey(std::move(apiKey))
{
    limitReadBuffer(m_reply, replyBufferBytes);
    m_errorBodyDeadline.setSingleShot(true);
    m_errorBodyDeadline.setInterval(
        silenceLimit.value_or(std::chrono::milliseconds(m_reply->request().transferTimeout())));
    connect(&m_errorBodyDeadline, &QTimer::timeout, this, [this] { failWithStatus(false); });
    if (silenceLimit) {
        m_silence.setSingleShot(true);
        m_silence.setInterval(*silenceLimit);
        connect(&m_silence, &QTimer::timeout, this, [this, limit = *silenceLimit] {
            // Heard from since the timer started: it waits for the rest of the limit only.
            const std::chrono::milliseconds silent(m_sinceHeard.elapsed());
            if (silent < limit)
                return m_silence.start(limit - silent);
            // As Qt's transfer timeout would: an error body cut short keeps the status line.
            if (m_errorStatus != 0)
                return failWithStatus(false);
            finish(silenceTimeout(limit));
        });
        connect(m_reply, &QNetworkReply::uploadProgress, this,
                &ChatStreamTransfer::heardFromService);
        m_sinceHeard.start();
        m_silence.start();
    }
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ChatStreamTransfer::checkStatus);
    connect(m_reply, &QNetworkReply::readyRead, this, &ChatStreamTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &ChatStreamTransfer::handleFinished);
    token.onCancelled(this, [this] { finish(std::make_exception_ptr(CancelledError())); });
}

ChatStreamTransfer::~ChatStreamTransfer()
{
    // Destroyed with its service while still running: end quietly, nobody is left to tell.
    if (!m_done && m_reply) {
        m_done = true;
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ChatStreamTransfer::limitReadBuffer(QNetworkReply *reply, qint64 bytes)
{
    reply->setReadBufferSize(bytes);
    // A reply with an upload body starts its transfer from the event loop, and Qt forwards a
    // size set before that start to nobody: set it again once the transfer exists.
    QMetaObject::invokeMethod(
        reply, [reply, bytes] { reply->setReadBufferSize(bytes); }, Qt::QueuedConnection);
}

void ChatStreamTransfer::heardFromService()
{
    // Only noted: moving the timer for every chunk would cost more than the chunk.
    m_sinceHeard.start();
}

void ChatStreamTransfer::checkStatus()
{
    heardFromService();
    if (m_done || m_statusAccepted || m_errorStatus != 0)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    qCDebug(lcNetwork, "The chat service answered with HTTP status %d", status.toInt());
    if (status.toInt() == 200) {
        m_statusAccepted = true;
        return;
    }
    // The service's own words come in the body; it gets as long as a silence may last.
    m_errorStatus = status.toInt();
    m_errorBodyDeadline.start();
    readErrorBody();
}

void ChatStreamTransfer::readAvailable()
{
    checkStatus();
    if (m_done)
        return;
    if (m_errorStatus != 0)
        return readErrorBody();
    if (!m_statusAccepted)
        return;
    while (!m_done) {
        // Asked for one byte more than it holds, Qt tells its network thread at once how much
        // room the read freed; a further read of the emptied buffer would tell it again, and
        // wake that thread once more for every event of a paced answer.
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            return;
        const qint64 count =
            m_reply->read(m_readBuffer.data(), qMin(available + 1, qint64(m_readBuffer.size())));
        if (count <= 0)
            return;
        const bool goOn = m_reader.append(QByteArrayView(m_readBuffer.constData(), count));
        if (m_done) // cancelled from inside onUpdate
            return;
        if (!goOn) {
            if (std::exception_ptr error = m_reader.error())
                return finish(error);
            return finishAnswer(); // the answer reached its size limit
        }
    }
}

void ChatStreamTransfer::readErrorBody()
{
    if (m_done)
        return;
    const QByteArray piece = m_reply->read(maxErrorBodyBytes + 1 - m_errorBody.size());
    m_errorBody.append(piece);
    if (m_errorBody.size() > maxErrorBodyBytes)
        failWithStatus(false); // too long to be an error object: the fixed line alone
}

void ChatStreamTransfer::handleFinished()
{
    checkStatus();
    if (m_done)
        return;
    if (m_errorStatus != 0) {
        readErrorBody();
        return failWithStatus(bodyArrivedWhole(*m_reply));
    }
    const QNetworkReply::NetworkError error = m_reply->error();
    // A connection closed in the middle of an answer is an answer cut off, not a failure:
    // what arrived stands, with a note that it is incomplete.
    const bool cutAfterAnswer =
        error == QNetworkReply::RemoteHostClosedError && m_statusAccepted && m_reader.hasChunk();
    if (error != QNetworkReply::NoError && !cutAfterAnswer)
        return finish(transportFailure(*m_reply));
    if (!m_statusAccepted)
        return finish(std::make_exception_ptr(BrimlarkError::invalidResponse()));
    readAvailable();
    if (m_done)
        return;
    m_reader.finish();
    if (std::exception_ptr readError = m_reader.error())
        return finish(readError);
    finishAnswer();
}

void ChatStreamTransfer::failWithStatus(bool isBodyWhole)
{
    if (m_done)
        return;
    const QString details = serviceErrorDetails(
        m_errorStatus, isBodyWhole ? std::optional<QByteArrayView>(m_errorBody) : std::nullopt,
        m_reply->rawHeader("Retry-After"), m_isCustomServer, QDateTime::currentDateTimeUtc());
    finish(std::make_exception_ptr(BrimlarkError::apiError(
        QStringLiteral("HTTP ") + QString::number(m_errorStatus), details)));
}

void ChatStreamTransfer::finishAnswer()
{
    m_handlers.onUpdate(m_reader.answer());
    if (!m_done)
        finish(nullptr, m_reader.end());
}

void ChatStreamTransfer::finish(std::exception_ptr error, AnswerEnd end)
{
    if (m_done)
        return;
    m_done = true;
    m_reader.stop();
    m_errorBodyDeadline.stop();
    m_silence.stop();
    m_reply->disconnect(this);
    abortAndDeleteLater(m_reply);
    deleteLater();
    auto onFinished = std::move(m_handlers.onFinished);
    const std::exception_ptr reported = withoutKey(error);
    qCDebug(lcNetwork, "The chat request ended: %ls",
            qUtf16Printable(
                reported ? failureMessage(reported)
                         : answerEndNote(end).value_or(QStringLiteral("The answer is complete."))));
    onFinished(reported, end);
}

std::exception_ptr ChatStreamTransfer::withoutKey(std::exception_ptr error) const
{
    // A service that quotes the key back in its error must not make us show it.
    if (!error || m_apiKey.trimmed().size() < 8)
        return error;
    try {
        std::rethrow_exception(error);
    } catch (const BrimlarkError &serviceError) {
        if (serviceError.kind() != BrimlarkError::Kind::apiError)
            return error;
        const auto redacted = [this](QString text) {
            return text.replace(
                m_apiKey.trimmed(),
                tr("[API key]", "Stands for the API key where the service quoted it"));
        };
        return std::make_exception_ptr(BrimlarkError::apiError(redacted(serviceError.payload()),
                                                               redacted(serviceError.details())));
    } catch (...) {
        return error;
    }
}
