#include "support/ChatStandIn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

QString temporaryTemplate()
{
    const QString root = qEnvironmentVariableIsSet("BRIMLARK_TEST_ROOT")
        ? qEnvironmentVariable("BRIMLARK_TEST_ROOT")
        : QDir::tempPath();
    return root + QStringLiteral("/chat-stand-in-XXXXXX");
}

} // namespace

ChatStandIn::ChatStandIn(Transport transport)
    : m_directory(temporaryTemplate())
    , m_transport(transport)
{
    QStringList arguments { QStringLiteral(BRIMLARK_CHAT_STAND_IN), QStringLiteral("--dir"),
                            m_directory.path() };
    if (transport == Transport::plainHttp)
        arguments << QStringLiteral("--plain");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(BRIMLARK_PYTHON), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    // Making the CA and the certificate takes a moment.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000)) {
            m_error = QStringLiteral("the stand-in did not report its port");
            return;
        }
    }
    const QJsonObject hello = QJsonDocument::fromJson(m_process.readLine()).object();
    m_port = quint16(hello.value("port").toInt());
    m_caPath = hello.value("ca").toString();
    if (m_port == 0)
        m_error = QStringLiteral("the stand-in sent no port");
}

ChatStandIn::~ChatStandIn()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server stops at the end of its input
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl ChatStandIn::baseURL() const
{
    const QString scheme = m_transport == Transport::https ? "https" : "http";
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/v1").arg(scheme).arg(m_port));
}

QJsonObject ChatStandIn::command(const QJsonObject &command, std::chrono::milliseconds timeout)
{
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_process.waitForBytesWritten(5000);
    // The answer comes after the server's own wait, so allow for it. The caller's event loop
    // keeps running meanwhile: the client under test may have work queued (an abort, say).
    QDeadlineTimer deadline(timeout + 10s);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return {};
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_process.waitForReadyRead(10);
    }
    return QJsonDocument::fromJson(m_process.readLine()).object();
}

void ChatStandIn::enqueue(const QJsonObject &script, const QString &path)
{
    QJsonObject enqueue { { "op", "enqueue" }, { "response", script } };
    if (!path.isEmpty())
        enqueue.insert("path", path);
    command(enqueue, 0s);
}

void ChatStandIn::clearScripts()
{
    command({ { "op", "clear_scripts" } }, 0s);
}

QJsonArray messagesOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(request["body"].toString().toUtf8())["messages"].toArray();
}

QJsonArray ChatStandIn::requests(const QString &path)
{
    const QJsonArray all = command({ { "op", "requests" } }, 0s).value("requests").toArray();
    if (path.isEmpty())
        return all;
    QJsonArray matching;
    for (const QJsonValue &request : all) {
        if (request["path"] == path)
            matching.append(request);
    }
    return matching;
}

bool ChatStandIn::waitForRequests(int count, std::chrono::milliseconds timeout)
{
    const QJsonObject reply = command(
        { { "op", "wait_requests" }, { "count", count }, { "timeout", timeout.count() / 1000.0 } },
        timeout);
    return reply.value("count").toInt() >= count;
}

bool ChatStandIn::waitForClientClose(int index, std::chrono::milliseconds timeout)
{
    const QJsonObject reply = command(
        { { "op", "wait_closed" }, { "request", index }, { "timeout", timeout.count() / 1000.0 } },
        timeout);
    return reply.value("closed").toBool();
}

int ChatStandIn::tlsFailures()
{
    return command({ { "op", "tls_failures" } }, 0s).value("count").toInt();
}

namespace StandInScript {

QJsonObject stream(const QJsonArray &steps, const QString &framing)
{
    return { { "status", 200 }, { "framing", framing }, { "steps", steps } };
}

QJsonObject json(int status, const QByteArray &body)
{
    return { { "status", status },
             { "framing", "length" },
             { "headers", QJsonObject { { "Content-Type", "application/json" } } },
             { "steps", QJsonArray { send(QString::fromUtf8(body)) } } };
}

QJsonObject send(const QString &text)
{
    return { { "send", text } };
}

QJsonObject send(const QString &text, const QList<int> &splitAtBytes)
{
    QJsonArray offsets;
    for (int offset : splitAtBytes)
        offsets.append(offset);
    return { { "send", text }, { "split_at", offsets } };
}

QJsonObject sendBytes(const QByteArray &bytes, const QList<int> &splitAtBytes)
{
    QJsonArray offsets;
    for (int offset : splitAtBytes)
        offsets.append(offset);
    return { { "send_hex", QString::fromLatin1(bytes.toHex()) }, { "split_at", offsets } };
}

QJsonObject stall(double seconds)
{
    return { { "stall", seconds } };
}

QJsonObject disconnect()
{
    return { { "disconnect", true } };
}

namespace {

QString chunkEvent(const QJsonObject &delta, const QString &terminator)
{
    const QJsonObject chunk {
        { "id", "chatcmpl-standin" },
        { "object", "chat.completion.chunk" },
        { "created", 1700000000 },
        { "model", "gpt-4o-mini" },
        { "choices",
          QJsonArray { QJsonObject {
              { "index", 0 }, { "delta", delta }, { "finish_reason", QJsonValue::Null } } } },
    };
    return "data: " + QString::fromUtf8(QJsonDocument(chunk).toJson(QJsonDocument::Compact))
        + terminator + terminator;
}

} // namespace

QString contentEvent(const QString &content, const QString &terminator)
{
    return chunkEvent({ { "content", content } }, terminator);
}

QString roleEvent()
{
    return chunkEvent({ { "role", "assistant" }, { "content", "" } }, "\n");
}

QString doneEvent()
{
    return QStringLiteral("data: [DONE]\n\n");
}

} // namespace StandInScript
