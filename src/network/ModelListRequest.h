#pragma once

#include "utilities/Cancellation.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QNetworkReply;

// One answer to GET {apiBaseURL}/models in the OpenAI form {"data": [{"id": ...}, ...]}, which
// llama.cpp's server, Ollama, vLLM and LM Studio serve too. The server is another program: its
// answer is read within the bounds below and refused whole when it breaks one. Deletes itself
// (and the reply) once it has reported, or silently once its token is cancelled.
class ModelListRequest : public QObject
{
    Q_OBJECT
public:
    // The ids in the server's order (each once), or, in one sentence, why there are none.
    struct Result
    {
        QStringList models;
        QString error;
    };
    using Handler = std::function<void(const Result &result)>;

    static constexpr qsizetype maximumBytes = 1024 * 1024;
    // For the whole answer, however slowly it trickles in.
    static constexpr std::chrono::milliseconds timeout = std::chrono::seconds(10);
    static constexpr qsizetype maximumModels = 5000;
    static constexpr qsizetype maximumIdLength = 256;

    ModelListRequest(QNetworkReply *reply, const CancellationToken &token, Handler onFinished,
                     QObject *parent);
    ~ModelListRequest() override;

private:
    void checkStatus();
    void readAvailable();
    void handleFinished();
    void finish(const Result &result);
    // Ends the transfer without reporting.
    void stop();

    QPointer<QNetworkReply> m_reply;
    Handler m_onFinished;
    QByteArray m_body;
    QTimer m_deadline;
    bool m_done = false;
};
