#include "platform/wayland/GnomeShellOverview.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <utility>

using namespace std::chrono_literals;

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString shellPath = QStringLiteral("/org/gnome/Shell");
const QString overviewProperty = QStringLiteral("OverviewActive");
// The overview leaves with an animation of a quarter second; its end changes the property.
constexpr auto pollInterval = 50ms;

QDBusMessage propertyCall(const QString &method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        shellService, shellPath, QStringLiteral("org.freedesktop.DBus.Properties"), method);
    message << shellService << overviewProperty;
    return message;
}

} // namespace

void GnomeShellOverview::leave(std::function<void()> done, const QDBusConnection &bus)
{
    // Deletes itself once done.
    (new GnomeShellOverview(std::move(done), bus))->ask();
}

GnomeShellOverview::GnomeShellOverview(std::function<void()> done, const QDBusConnection &bus)
    : m_bus(bus)
    , m_done(std::move(done))
{
    m_deadline.setSingleShot(true);
    m_deadline.start(timeout);
    connect(&m_deadline, &QTimer::timeout, this, &GnomeShellOverview::finish);
    m_retry.setSingleShot(true);
    m_retry.setInterval(pollInterval);
    connect(&m_retry, &QTimer::timeout, this, &GnomeShellOverview::ask);
}

void GnomeShellOverview::ask()
{
    auto *call = new QDBusPendingCallWatcher(
        m_bus.asyncCall(propertyCall(QStringLiteral("Get")), int(timeout.count())), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &GnomeShellOverview::handleAnswer);
}

void GnomeShellOverview::handleAnswer(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // No GNOME Shell, or one without the property: nothing covers our windows.
    if (!reply.isValid() || !reply.value().variant().toBool())
        return finish();
    if (!m_hasAskedToLeave) {
        m_hasAskedToLeave = true;
        QDBusMessage leave = propertyCall(QStringLiteral("Set"));
        leave << QVariant::fromValue(QDBusVariant(false));
        m_bus.asyncCall(leave, int(timeout.count()));
    }
    m_retry.start();
}

void GnomeShellOverview::finish()
{
    if (!m_done)
        return;
    m_deadline.stop();
    m_retry.stop();
    std::exchange(m_done, nullptr)();
    deleteLater();
}
