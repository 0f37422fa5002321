#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>

class PortalSignalSubscription;
class QDBusMessage;
class QDBusPendingCallWatcher;

// One call of a portal method that answers later through a Request object. The Response signal
// is watched before the call goes out, so an answer that comes at once is not missed; an answer
// that does not come within the timeout is given up on and the request closed.
class PortalRequest : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        success,
        cancelled, // the user dismissed the portal's dialog
        failed, // the portal refused or the call failed
        timedOut,
    };

    PortalRequest(const QDBusConnection &bus, std::chrono::milliseconds responseTimeout,
                  QObject *parent = nullptr);
    ~PortalRequest() override;

    // Calls `method` of the portal's `interface` with `arguments` and then `options`, to which
    // the request's handle_token is added. finished() follows exactly once.
    void start(const QString &interface, const QString &method, const QVariantList &arguments,
               QVariantMap options);

    // A token for a handle_token or session_handle_token option, unique in this process.
    static QString uniqueToken();
    // The object path the portal gives a handle made from `token` of this connection's kind
    // ("request" or "session").
    static QString handlePath(const QDBusConnection &bus, const QString &kind,
                              const QString &token);

Q_SIGNALS:
    void finished(PortalRequest::Outcome outcome, const QVariantMap &results);

private:
    bool watch(const QString &path);
    void handleCallFinished(QDBusPendingCallWatcher *call);
    void handleResponse(const QDBusMessage &message);
    void finish(Outcome outcome, const QVariantMap &results = {});
    void closeOnPortal();

    QDBusConnection m_bus;
    PortalSignalSubscription *m_response = nullptr;
    QString m_path;
    QTimer m_timeout;
    bool m_isFinished = false;
};
