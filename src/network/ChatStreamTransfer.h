#pragma once

#include "network/ChatStreamHandlers.h"
#include "network/ChatStreamReader.h"
#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>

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
    // `apiKey` never appears in what the service's own words are shown as.
    ChatStreamTransfer(QNetworkReply *reply, const CancellationToken &token,
                       ChatStreamHandlers handlers, bool isCustomServer, QString apiKey,
                       QObject *parent);
    ~ChatStreamTransfer() override;

    // Lets Qt hold at most `bytes` of the body that nobody has read yet, so that a burst cannot
    // pile up in memory while the main thread is busy.
    static void limitReadBuffer(QNetworkReply *reply, qint64 bytes);

private:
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
    bool m_isCustomServer;
    QString m_apiKey;
    bool m_statusAccepted = false;
    bool m_done = false;
};
