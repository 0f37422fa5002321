#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>

// A local stand-in of the chat-completions service (tests/support/chat_stand_in.py) in a
// process of its own: HTTPS on 127.0.0.1 with a certificate signed by a CA made for this run,
// scripted answers, and a log of every request received. Stopped when destroyed. Every call
// waits for the server's answer while running the caller's event loop.
class ChatStandIn
{
public:
    enum class Transport { https, plainHttp };

    explicit ChatStandIn(Transport transport = Transport::https);
    ~ChatStandIn();
    ChatStandIn(const ChatStandIn &) = delete;
    ChatStandIn &operator=(const ChatStandIn &) = delete;

    // False (with the reason in errorString()) when the server did not come up.
    bool isRunning() const { return m_port != 0; }
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    // The PEM file of the CA that signed the server's certificate.
    QString caCertificatesPath() const { return m_caPath; }
    // The value for the "apiBaseURL" setting: https://127.0.0.1:PORT/v1.
    QUrl baseURL() const;

    // The next request is answered with `script` (see chat_stand_in.py for its form); with a
    // `path`, the next request for that path ("/v1/models"), before any script without one.
    void enqueue(const QJsonObject &script, const QString &path = {});
    // Drops the scripts that no request has used yet.
    void clearScripts();
    // Every request so far: {"connection", "method", "path", "headers" (names in lower case),
    // "body", "unscripted"}; with a `path`, only those for it.
    QJsonArray requests(const QString &path = {});
    bool waitForRequests(int count, std::chrono::milliseconds timeout);
    // True once the client has closed the connection that carried request `index`.
    bool waitForClientClose(int index, std::chrono::milliseconds timeout);
    int tlsFailures();

private:
    QJsonObject command(const QJsonObject &command, std::chrono::milliseconds timeout);

    QTemporaryDir m_directory;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_caPath;
    QString m_error;
    Transport m_transport;
};

// The chat messages in the JSON body of a request from ChatStandIn::requests().
QJsonArray messagesOf(const QJsonValue &request);

// Building blocks of scripts for ChatStandIn::enqueue.
namespace StandInScript {

// An event-stream answer with status 200 and the given steps.
QJsonObject stream(const QJsonArray &steps, const QString &framing = QStringLiteral("chunked"));
// An answer with `status` and a JSON body (sent with Content-Length).
QJsonObject json(int status, const QByteArray &body);

QJsonObject send(const QString &text);
QJsonObject send(const QString &text, const QList<int> &splitAtBytes);
QJsonObject sendBytes(const QByteArray &bytes, const QList<int> &splitAtBytes = {});
QJsonObject stall(double seconds);
QJsonObject disconnect();

// One "data: " line (with its blank line) of a chunk whose first choice carries `content`.
QString contentEvent(const QString &content, const QString &terminator = QStringLiteral("\n"));
// The same chunk with the delta {"role": "assistant", "content": ""}.
QString roleEvent();
QString doneEvent();

} // namespace StandInScript
