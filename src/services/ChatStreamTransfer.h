#pragma once

#include "services/StreamLineSplitter.h"
#include "utilities/Cancellation.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QNetworkReply;

// One streamed chat completion: reads the event stream of `reply` line by line as it arrives
// and reports the growing answer. Deletes itself (and the reply) once it has reported the end.
class ChatStreamTransfer : public QObject
{
    Q_OBJECT
public:
    using UpdateHandler = std::function<void(const QString &answerSoFar)>;
    using FinishedHandler = std::function<void(std::exception_ptr error)>;

    ChatStreamTransfer(QNetworkReply *reply, const CancellationToken &token, UpdateHandler onUpdate,
                       FinishedHandler onFinished, QObject *parent);
    ~ChatStreamTransfer() override;

private:
    void checkStatus();
    void readAvailable();
    void handleFinished();
    void processLine(const QByteArray &line);
    void finish(std::exception_ptr error);

    QNetworkReply *m_reply;
    UpdateHandler m_onUpdate;
    FinishedHandler m_onFinished;
    StreamLineSplitter m_splitter;
    QString m_answer;
    bool m_statusAccepted = false;
    bool m_done = false;
};
