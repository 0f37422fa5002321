#pragma once

#include "app/InstanceConnection.h"
#include "app/InstanceRequest.h"
#include "app/LocalSocket.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class QSocketNotifier;

// One Brimlark per user. The first start takes a lock and listens on a local socket in a
// directory only the user can enter ($XDG_RUNTIME_DIR/brimlark, mode 0700; the socket 0600);
// later starts hand their request to it over that socket and end. Both ends check that the
// peer runs as the same user (SO_PEERCRED), and every exchange is bounded in size and time.
// At most `maximumConnections` are served at once; one more is told at once that the instance
// is busy. When no descriptor is left to take a connection with, the listener rests until one
// of its connections closes or `acceptRetryInterval` has passed, instead of spinning on accept().
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    using RequestHandler = InstanceConnection::RequestHandler;

    // What `claim` found.
    struct Claim
    {
        enum class Outcome { primary, handedOver, failed };
        Outcome outcome = Outcome::failed;
        // handedOver: the running instance's answer.
        InstanceReply reply;
        // failed: why, in one sentence.
        QString error;
    };

    static constexpr std::chrono::milliseconds exchangeTimeout = std::chrono::seconds(10);
    static constexpr int maximumConnections = 8;
    static constexpr std::chrono::milliseconds acceptRetryInterval = std::chrono::milliseconds(250);

    // `directory` empty: the user's runtime directory.
    explicit SingleInstance(const QString &directory = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultDirectory();
    QString socketPath() const;

    // Hands `request` to the running instance, or else becomes the primary instance (holding
    // the lock until destroyed). No event loop is needed.
    Claim claim(const InstanceRequest &request);

    // Primary only: serves requests from later starts with `handler` (main thread).
    bool listen(RequestHandler handler, QString *error);

private:
    // unreachable: no instance can ever listen at the socket path.
    enum class Exchange { noInstance, unreachable, answered, failed };
    Exchange sendRequest(const InstanceRequest &request, InstanceReply &reply, QString &error);
    bool prepareDirectory(QString &error) const;
    void acceptConnections();
    void pauseAccepting(int error);
    void resumeAccepting();
    void connectionClosed();

    QString m_directory;
    QLockFile m_lock;
    RequestHandler m_handler;
    LocalSocket m_listener;
    // Declared after the socket it watches, so that it goes first.
    std::unique_ptr<QSocketNotifier> m_listenerNotifier;
    QTimer m_acceptRetry;
    // The errno of the accept() failure last logged; 0 once a connection is taken again.
    int m_acceptError = 0;
    int m_connectionCount = 0;
};
