#pragma once

#include "app/InstanceRequest.h"
#include "app/LocalSocket.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <functional>

// One later start's exchange with the running instance, served from the event loop: its
// request line in, the handler's reply out, then the connection closes and this object goes.
// A peer gets `stepTimeout` to send its request and as long again to take the reply.
class InstanceConnection : public QObject
{
    Q_OBJECT
public:
    using RequestHandler = std::function<InstanceReply(const InstanceRequest &)>;

    static constexpr std::chrono::milliseconds stepTimeout = std::chrono::seconds(5);

    InstanceConnection(LocalSocket socket, RequestHandler handler, QObject *parent);

private:
    void receive();
    void send();
    void finish();

    // Declared first so that the notifiers watching it go before it closes.
    LocalSocket m_socket;
    RequestHandler m_handler;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QTimer m_timeout;
    // The request as it arrives, then the reply still to send.
    QByteArray m_buffer;
};
