#pragma once

#include "services/NetworkAccess.h"
#include "services/NetworkProcessProtocol.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>

class QEventLoop;
class QProcess;
class SecretSessionCipher;

// The program's network process (brimlark-network), through which the program speaks HTTP(S)
// and which holds the Secret Service session's cipher: Qt Network, the cryptography libraries
// and their memory stay out of the program. It starts with the first message for it and ends
// once nothing needs it any more: no exchange under way and no connection kept by a transport. A
// process that ends early fails what was under way.
class NetworkProcess : public QObject, public NetworkAccess
{
    Q_OBJECT
public:
    static constexpr char fileName[] = "brimlark-network";

    // The network process in the fixed places of the running program, shared by all its clients.
    static NetworkProcess &shared();

    // Starts only these files, the first that exists, in order.
    explicit NetworkProcess(QStringList candidates, QObject *parent = nullptr);
    ~NetworkProcess() override;

    // Waits for the answer (events other than user input are served meanwhile); throws
    // BrimlarkError (a network error) when the process cannot be started or does not answer.
    qsizetype certificateCount(const QByteArray &pem) override;
    std::unique_ptr<ChatTransport>
    createChatTransport(std::function<void()> onConnectionsReleased) override;
    std::unique_ptr<FeedDownloader> createFeedDownloader() override;

    // A cipher with a fresh key pair in the network process, whose every call waits for the
    // process's answer until `deadline` (events other than user input are served meanwhile).
    // Null when the process cannot be started (said once on standard output) or does not answer.
    std::unique_ptr<SecretSessionCipher> createSecretSessionCipher(QDeadlineTimer deadline);
    // Serves events other than user input until `isDone` holds, a report arrives that makes it
    // hold, or `deadline` passes; whether it holds.
    bool serveUntil(const std::function<bool()> &isDone, QDeadlineTimer deadline);

    // The running process's id, 0 when none runs.
    qint64 processId() const;

    // What the clients handed out build their exchanges on. A listener receives the reports
    // that carry its id.
    struct Listener
    {
        std::function<void(NetworkProcessProtocol::Message type, QDataStream &fields)> onReport;
        // The process ended, or could not start, before the exchange was over.
        std::function<void(std::exception_ptr error)> onProcessEnded;
        // While true, the process is kept running for this listener.
        bool keepsProcess = true;
    };
    quint64 listen(Listener listener);
    void setKeepsProcess(quint64 id, bool keepsProcess);
    void stopListening(quint64 id);
    // Starts the process if it is not running.
    void send(const QByteArray &frame);
    // For what concerns only a running process (ending an exchange in it): not sent otherwise.
    void sendIfRunning(const QByteArray &frame);

private:
    void start();
    void readReports();
    // Ends what was under way with `error`, and forgets the process.
    void fail(std::exception_ptr error);
    void endWhenUnneeded();
    void wakeWaits();

    QStringList m_candidates;
    QPointer<QProcess> m_process;
    NetworkProcessProtocol::FrameReader m_reader;
    std::map<quint64, std::shared_ptr<Listener>> m_listeners;
    quint64 m_lastId = 0;
    bool m_endCheckQueued = false;
    bool m_isCipherFailureReported = false;
    QList<QEventLoop *> m_waits;
};
