#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QDBusPendingCallWatcher;

// GNOME Shell's overview shows every window as a thumbnail, a new one of ours too, and a
// screenshot taken while it is open is one of the overview. GNOME Shell lets other programs
// leave it through the OverviewActive property of its org.gnome.Shell interface.
class GnomeShellOverview : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds timeout { 2000 };

    // Leaves the overview where it shows. `done` runs once, on the main thread and never inside
    // this call: once the overview is gone, at once where there is none or no GNOME Shell, and
    // after `timeout` at the latest.
    static void leave(std::function<void()> done,
                      const QDBusConnection &bus = QDBusConnection::sessionBus());

private:
    GnomeShellOverview(std::function<void()> done, const QDBusConnection &bus);

    void ask();
    void handleAnswer(QDBusPendingCallWatcher *call);
    void finish();

    QDBusConnection m_bus;
    std::function<void()> m_done;
    QTimer m_deadline;
    QTimer m_retry;
    bool m_hasAskedToLeave = false;
};
