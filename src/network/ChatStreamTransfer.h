#pragma once

#include "network/ChatStreamHandlers.h"
#include "network/ChatStreamReader.h"
#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <optional>

class QNetworkReply;

// One streamed chat completion: reads the event stream of `reply` as it arrives and reports
// the growing answer. On an error status it reads at most a small error body, for the
// service's own words. Deletes itself (and the reply) once it has reported the end.
class ChatStreamTransfer : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxErrorBodyBytes = 64 * 1024;

    // `isCustomServer`: the endpoint is not the default service, which changes a hint.
    // `apiKey` never appears in what the service's own words are shown as. The transfer ends
    // with a timeout once the service has sent nothing for `silenceLimit`; without one, the
    // reply's own transfer timeout is the limit.
    ChatStreamTransfer(QNetworkReply *reply, const CancellationToken &token,
                       ChatStreamHandlers handlers, bool isCustomServer, QString apiKey,
                       std::optional<std::chrono::milliseconds> silenceLimit, QObject *parent);
    ~ChatStreamTransfer() override;

    // Lets Qt hold at most `bytes` of the body that nobody has read yet, so that a burst cannot
    // pile up in memory while the main thread is busy.
    static void limitReadBuffer(QNetworkReply *reply, qint64 bytes);

private:
    void heardFromService();
    void checkStatus();
    void readAvailable();
    void readErrorBody();
    void handleFinished();
    void failWithStatus(bool isBodyWhole);
    void finishAnswer();
    void finish(std::exception_ptr error, AnswerEnd end = AnswerEnd::complete);
    std::exception_ptr withoutKey(std::exception_ptr error) const;

    // Its network manager may go first and take the reply with it.
    QPointer<QNetworkReply> m_reply;
    ChatStreamHandlers m_handlers;
    ChatStreamReader m_reader;
    QByteArray m_readBuffer;
    int m_errorStatus = 0; // set once the head carried a status other than 200
    QByteArray m_errorBody;
    QTimer m_errorBodyDeadline;
    // Ours rather than Qt's transfer timeout, which posts a queued call for every chunk.
    QTimer m_silence;
    QElapsedTimer m_sinceHeard;
    bool m_isCustomServer;
    QString m_apiKey;
    bool m_statusAccepted = false;
    bool m_done = false;
};
