#include "services/NetworkProcess.h"

#include "models/BrimlarkError.h"
#include "services/ChatTransport.h"
#include "services/FeedDownloader.h"
#include "services/SecretSessionCipher.h"
#include "utilities/RunTimeModule.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <utility>

#include <sys/prctl.h>

using namespace NetworkProcessProtocol;
using namespace std::chrono_literals;

namespace {

// A certificate check reads a file of at most a few megabytes, and the process starts in tens
// of milliseconds: longer means it hangs.
constexpr auto certificateCheckTimeout = 10s;
// A process told to end has this long to let its connections go.
constexpr auto processEndTimeout = 5s;

std::exception_ptr networkError(const QString &description)
{
    return std::make_exception_ptr(BrimlarkError::networkError(description));
}

QString sentenceOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BrimlarkError &brimlarkError) {
        return brimlarkError.errorDescription();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    }
}

// A chat transport whose connections live in the network process. Each request is an exchange
// that ends once: by its last report, the process's end or a cancellation, or quietly with the
// transport, as a transfer ends with its transport in the program's own network code.
class HostedChatTransport : public ChatTransport
{
public:
    HostedChatTransport(NetworkProcess &process, std::function<void()> onConnectionsReleased)
        : m_process(process)
        , m_onConnectionsReleased(std::move(onConnectionsReleased))
    {
        m_id = m_process.listen({ .onReport =
                                      [this](Message type, QDataStream &) {
                                          if (type == Message::connectionsReleased)
                                              released();
                                      },
                                  .onProcessEnded = [this](std::exception_ptr) { released(); },
                                  .keepsProcess = false });
    }

    ~HostedChatTransport() override
    {
        for (const auto &[id, done] : m_exchanges) {
            *done = true;
            m_process.sendIfRunning(frame(Message::cancel, id));
            m_process.stopListening(id);
        }
        m_process.stopListening(m_id);
    }

    void setEndpoint(const Endpoint &endpoint) override { m_endpoint = endpoint; }

    void streamRequest(const OpenAIRequest &request, const QString &apiKey, bool isCustomServer,
                       const CancellationToken &token, ChatStreamHandlers handlers) override
    {
        auto answer = std::make_shared<QString>();
        const auto onUpdate = handlers.onUpdate;
        const auto onReasoning = handlers.onReasoning;
        const quint64 id = exchange(
            [answer, onUpdate, onReasoning](Message type, QDataStream &fields) {
                if (type == Message::update) {
                    QString appended;
                    fields >> appended;
                    *answer += appended;
                    onUpdate(*answer);
                } else if (type == Message::reasoning && onReasoning) {
                    onReasoning();
                }
            },
            Message::finished,
            [onFinished = handlers.onFinished](QDataStream *fields, std::exception_ptr error) {
                AnswerEnd end = AnswerEnd::complete;
                if (fields) {
                    WireError reported;
                    *fields >> reported >> end;
                    error = reported.error;
                }
                onFinished(error, end);
            },
            token);
        useConnections();
        m_process.send(
            frame(Message::streamRequest, id, m_id, m_endpoint, request, apiKey, isCustomServer));
    }

    void testConnection(const OpenAIRequest &hello, const QString &apiKey,
                        const CancellationToken &token, ConnectionTestHandler onFinished) override
    {
        const quint64 id = exchange(
            {}, Message::connectionTested,
            [onFinished](QDataStream *fields, std::exception_ptr error) {
                bool accepted = false;
                if (fields) {
                    WireError reported;
                    *fields >> accepted >> reported;
                    error = reported.error;
                }
                onFinished(accepted, error);
            },
            token);
        // Nothing follows a test that would reuse its connection: the process may end with it.
        m_process.send(frame(Message::testConnection, id, m_id, m_endpoint, hello, apiKey));
    }

    void prepareForRequest() override
    {
        useConnections();
        m_process.send(frame(Message::prepareForRequest, m_id, m_endpoint));
    }

    void releaseConnectionsWhenIdle(std::chrono::milliseconds idle) override
    {
        if (m_holdsConnections)
            m_process.send(frame(Message::releaseConnectionsWhenIdle, m_id, qint64(idle.count())));
    }

private:
    // Gets the end's fields from the report of type `last`, or null and the error when the
    // process ended or the token was cancelled first.
    using End = std::function<void(QDataStream *fields, std::exception_ptr error)>;

    // Listens for a new exchange's reports: `last` ends it, the others go to `onReport`.
    quint64 exchange(std::function<void(Message, QDataStream &)> onReport, Message last, End end,
                     const CancellationToken &token)
    {
        auto done = std::make_shared<bool>(false);
        auto id = std::make_shared<quint64>(0);
        const auto finish = [this, done, id, end](QDataStream *fields, std::exception_ptr error) {
            if (*done)
                return;
            *done = true;
            m_exchanges.erase(*id);
            m_process.stopListening(*id);
            end(fields, error);
        };
        *id = m_process.listen(
            { .onReport =
                  [onReport, last, finish](Message type, QDataStream &fields) {
                      if (type == last)
                          finish(&fields, nullptr);
                      else if (onReport)
                          onReport(type, fields);
                  },
              .onProcessEnded = [finish](std::exception_ptr error) { finish(nullptr, error); } });
        m_exchanges.emplace(*id, done);
        token.onCancelled(&m_process, [this, done, id, finish] {
            if (*done)
                return;
            m_process.sendIfRunning(frame(Message::cancel, *id));
            finish(nullptr, std::make_exception_ptr(CancelledError()));
        });
        return *id;
    }

    void useConnections()
    {
        m_holdsConnections = true;
        m_process.setKeepsProcess(m_id, true);
    }

    void released()
    {
        if (!m_holdsConnections)
            return;
        m_holdsConnections = false;
        m_process.setKeepsProcess(m_id, false);
        m_onConnectionsReleased();
    }

    NetworkProcess &m_process;
    std::function<void()> m_onConnectionsReleased;
    Endpoint m_endpoint;
    quint64 m_id = 0;
    bool m_holdsConnections = false;
    std::map<quint64, std::shared_ptr<bool>> m_exchanges; // each one's "done"
};

class HostedFeedDownloader : public FeedDownloader
{
public:
    explicit HostedFeedDownloader(NetworkProcess &process)
        : m_process(process)
    { }

    ~HostedFeedDownloader() override
    {
        if (m_running) {
            m_process.sendIfRunning(frame(Message::cancelDownload, m_running));
            m_process.stopListening(m_running);
        }
    }

    void download(const Request &request,
                  std::function<void(const Result &result)> onFinished) override
    {
        if (m_running)
            return;
        const auto finish = [this, onFinished](const Result &result) {
            m_process.stopListening(m_running);
            m_running = 0;
            onFinished(result);
        };
        m_running = m_process.listen({ .onReport =
                                           [finish](Message type, QDataStream &fields) {
                                               if (type != Message::downloaded)
                                                   return;
                                               Result result;
                                               fields >> result.body >> result.error;
                                               finish(result);
                                           },
                                       .onProcessEnded =
                                           [finish](std::exception_ptr error) {
                                               finish({ {}, sentenceOf(error) });
                                           } });
        m_process.send(frame(Message::download, m_running, request.url, request.extraCaCertificates,
                             qint64(request.maximumBytes), qint64(request.timeout.count())));
    }

    bool isRunning() const override { return m_running != 0; }

private:
    NetworkProcess &m_process;
    quint64 m_running = 0;
};

// The Secret Service session's cipher, kept in the network process; each call waits for its
// answer. A process that ends or does not answer fails the call, which the key store then reads
// through libsecret.
class HostedSecretSessionCipher final : public SecretSessionCipher
{
public:
    HostedSecretSessionCipher(NetworkProcess &process, QDeadlineTimer deadline)
        : m_process(process)
        , m_deadline(deadline)
    {
        m_id = m_process.listen({ .onReport =
                                      [this](Message type, QDataStream &fields) {
                                          if (type != m_awaited)
                                              return;
                                          fields >> m_answered;
                                          // An agreement says only yes or no.
                                          if (type != Message::cipherAgreed)
                                              fields >> m_answer;
                                          m_awaited.reset();
                                      },
                                  .onProcessEnded =
                                      [this](std::exception_ptr) {
                                          m_awaited.reset();
                                          m_answered = false;
                                      } });
    }

    ~HostedSecretSessionCipher() override
    {
        m_process.sendIfRunning(frame(Message::closeCipher, m_id));
        m_process.stopListening(m_id);
    }

    // Makes the key pair; false when the process could not.
    bool open()
    {
        if (!call(frame(Message::openCipher, m_id), Message::cipherOpened))
            return false;
        m_publicKey = m_answer;
        return !m_publicKey.isEmpty();
    }

    QByteArray publicKey() const override { return m_publicKey; }

    bool agree(const QByteArray &servicePublicKey) override
    {
        return call(frame(Message::agreeCipher, m_id, servicePublicKey), Message::cipherAgreed);
    }

    std::optional<QByteArray> decrypt(const QByteArray &iv,
                                      const QByteArray &cipherText) const override
    {
        if (!call(frame(Message::decryptSecret, m_id, iv, cipherText), Message::secretDecrypted))
            return std::nullopt;
        return std::exchange(m_answer, {});
    }

private:
    // Sends `request` and waits for its `answer`: whether it came and said yes.
    bool call(const QByteArray &request, Message answer) const
    {
        m_awaited = answer;
        m_answered = false;
        m_answer.clear();
        m_process.send(request);
        if (!m_process.serveUntil([this] { return !m_awaited; }, m_deadline))
            m_awaited.reset(); // a late answer is dropped
        return m_answered;
    }

    NetworkProcess &m_process;
    QDeadlineTimer m_deadline;
    quint64 m_id = 0;
    QByteArray m_publicKey;
    mutable std::optional<Message> m_awaited;
    mutable bool m_answered = false;
    mutable QByteArray m_answer;
};

} // namespace

NetworkProcess &NetworkProcess::shared()
{
    static NetworkProcess process(RunTimeModule::locations(QLatin1String(fileName)));
    return process;
}

NetworkProcess::NetworkProcess(QStringList candidates, QObject *parent)
    : QObject(parent)
    , m_candidates(std::move(candidates))
{ }

NetworkProcess::~NetworkProcess()
{
    if (QProcess *process = m_process) {
        // Its input's end tells it to stop; it has a moment to do so before it is killed.
        process->disconnect(this);
        process->closeWriteChannel();
        if (!process->waitForFinished(1000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

qint64 NetworkProcess::processId() const
{
    return m_process ? m_process->processId() : 0;
}

qsizetype NetworkProcess::certificateCount(const QByteArray &pem)
{
    std::optional<qint64> count;
    std::exception_ptr error;
    const quint64 id =
        listen({ .onReport =
                     [&count](Message type, QDataStream &fields) {
                         if (type == Message::certificatesCounted)
                             fields >> count.emplace();
                     },
                 .onProcessEnded = [&error](std::exception_ptr ended) { error = ended; } });
    send(frame(Message::countCertificates, id, pem));
    serveUntil([&] { return count || error; }, QDeadlineTimer(certificateCheckTimeout));
    stopListening(id);
    if (error)
        std::rethrow_exception(error);
    if (!count)
        throw BrimlarkError::networkError(
            QStringLiteral("the network process did not answer within %1 seconds.")
                .arg(certificateCheckTimeout.count()));
    return qsizetype(*count);
}

std::unique_ptr<SecretSessionCipher>
NetworkProcess::createSecretSessionCipher(QDeadlineTimer deadline)
{
    auto cipher = std::make_unique<HostedSecretSessionCipher>(*this, deadline);
    if (cipher->open())
        return cipher;
    if (!m_isCipherFailureReported) {
        m_isCipherFailureReported = true;
        const RunTimeModule::Location program = RunTimeModule::locate(m_candidates);
        const QString reason = program.error.isEmpty()
            ? QStringLiteral("the network process %1 made no key pair for it").arg(program.path)
            : program.failure(QStringLiteral("network process"), QStringLiteral("started"));
        std::printf("The API key is read through libsecret, since %s.\n",
                    reason.toUtf8().constData());
        std::fflush(stdout);
    }
    return nullptr;
}

bool NetworkProcess::serveUntil(const std::function<bool()> &isDone, QDeadlineTimer deadline)
{
    while (!isDone() && !deadline.hasExpired()) {
        QEventLoop loop;
        m_waits.append(&loop);
        QTimer::singleShot(std::chrono::milliseconds(deadline.remainingTime()), &loop,
                           &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_waits.removeOne(&loop);
    }
    return isDone();
}

void NetworkProcess::wakeWaits()
{
    // Each wait looks at its condition again.
    for (QEventLoop *loop : std::as_const(m_waits))
        loop->quit();
}

std::unique_ptr<ChatTransport>
NetworkProcess::createChatTransport(std::function<void()> onConnectionsReleased)
{
    return std::make_unique<HostedChatTransport>(*this, std::move(onConnectionsReleased));
}

std::unique_ptr<FeedDownloader> NetworkProcess::createFeedDownloader()
{
    return std::make_unique<HostedFeedDownloader>(*this);
}

quint64 NetworkProcess::listen(Listener listener)
{
    const quint64 id = ++m_lastId;
    m_listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void NetworkProcess::setKeepsProcess(quint64 id, bool keepsProcess)
{
    if (const auto found = m_listeners.find(id); found != m_listeners.end())
        found->second->keepsProcess = keepsProcess;
    if (!keepsProcess)
        endWhenUnneeded();
}

void NetworkProcess::stopListening(quint64 id)
{
    m_listeners.erase(id);
    endWhenUnneeded();
}

void NetworkProcess::send(const QByteArray &frame)
{
    if (!m_process)
        start();
    sendIfRunning(frame);
}

void NetworkProcess::sendIfRunning(const QByteArray &frame)
{
    if (m_process)
        m_process->write(frame);
}

void NetworkProcess::start()
{
    const RunTimeModule::Location program = RunTimeModule::locate(m_candidates);
    if (!program.error.isEmpty()) {
        // Reported as the end of what was to be sent, from the event loop as any report is.
        QTimer::singleShot(0, this, [this, program] {
            fail(networkError(
                program.failure(QStringLiteral("network process"), QStringLiteral("started"))
                + u'.'));
        });
        return;
    }
    m_reader = {};
    auto *process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Should the program die without closing the process's input, the process ends with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process, &QProcess::readyReadStandardOutput, this, &NetworkProcess::readReports);
    connect(
        process, &QProcess::errorOccurred, this,
        [this, process](QProcess::ProcessError code) {
            if (code == QProcess::FailedToStart && process == m_process)
                fail(networkError(QStringLiteral("the network process %1 could not be started: %2.")
                                      .arg(process->program(), process->errorString())));
        },
        Qt::QueuedConnection); // not from inside the call that sent the first message
    connect(process, &QProcess::finished, this, [this, process] {
        // A process that was told to end leaves quietly.
        if (process == m_process)
            fail(networkError(QStringLiteral("the network process ended unexpectedly.")));
        process->deleteLater();
    });
    process->start(program.path, { QLatin1String(NetworkProcessProtocol::version) });
}

void NetworkProcess::readReports()
{
    QProcess *process = m_process;
    if (!process)
        return;
    m_reader.append(process->readAllStandardOutput());
    while (process == m_process) {
        const std::optional<QByteArray> payload = m_reader.next();
        if (!payload)
            break;
        QDataStream fields(*payload);
        fields.setVersion(streamVersion);
        quint8 type = 0;
        quint64 id = 0;
        fields >> type >> id;
        const auto found = m_listeners.find(id);
        if (found == m_listeners.end())
            continue; // an exchange that ended here first (a cancelled one)
        const std::shared_ptr<Listener> listener = found->second; // may stop listening
        listener->onReport(Message(type), fields);
    }
    if (m_reader.isBroken()) {
        fail(networkError(QStringLiteral("the network process sent a report beyond the limit.")));
    }
    wakeWaits();
}

void NetworkProcess::fail(std::exception_ptr error)
{
    if (QProcess *process = m_process) {
        m_process.clear();
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
    }
    std::vector<std::shared_ptr<Listener>> listeners;
    for (const auto &[id, listener] : m_listeners)
        listeners.push_back(listener);
    for (const std::shared_ptr<Listener> &listener : listeners)
        listener->onProcessEnded(error);
    wakeWaits();
}

void NetworkProcess::endWhenUnneeded()
{
    // Checked once the events at hand are handled: an exchange that ends here is often followed
    // at once by the next one, which then finds the process still running.
    if (m_endCheckQueued || !m_process)
        return;
    m_endCheckQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_endCheckQueued = false;
        const bool needed =
            std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                        [](const auto &entry) { return entry.second->keepsProcess; });
        if (needed || !m_process)
            return;
        QProcess *process = m_process;
        m_process.clear();
        process->closeWriteChannel(); // it ends, and its finished signal then deletes it
        QTimer::singleShot(processEndTimeout, process, &QProcess::kill);
    });
}
