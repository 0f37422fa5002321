#include "GnomeShell.h"

#include "x11/X11TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>

namespace GnomeShell {

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString shellPath = QStringLiteral("/org/gnome/Shell");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString remoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

QDBusConnection connectionNamed(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

QDBusMessage overviewProperty(const QString &method)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(shellService, shellPath, properties, method);
    message << shellService << QStringLiteral("OverviewActive");
    return message;
}

} // namespace

void saveScreenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QDBusConnection bus = connectionNamed(QStringLiteral("brimlark-test-screenshots"));
    bus.registerService(QStringLiteral("org.gnome.Screenshot"));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
    message << false << false << QDir(folder).filePath(name + QStringLiteral(".png"));
    // Asked while our windows keep drawing: the event loop runs meanwhile.
    QDBusPendingCall call = bus.asyncCall(message, 10000);
    X11Test::waitUntil([&] { return call.isFinished(); }, 10000);
}

bool setOverviewActive(bool isActive)
{
    QDBusMessage message = overviewProperty(QStringLiteral("Set"));
    message << QVariant::fromValue(QDBusVariant(isActive));
    QDBusConnection::sessionBus().call(message);
    return X11Test::waitUntil([&] { return isOverviewActive() == isActive; }, 5000);
}

bool isOverviewActive()
{
    const QDBusReply<QDBusVariant> reply =
        QDBusConnection::sessionBus().call(overviewProperty(QStringLiteral("Get")));
    return reply.isValid() && reply.value().variant().toBool();
}

bool setScreenshotPermission(const QStringList &permission)
{
    const QString service = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
    const QString table = QStringLiteral("screenshot");
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), service,
        QString());
    if (permission.isEmpty()) {
        message = QDBusMessage::createMethodCall(message.service(), message.path(),
                                                 message.interface(), QStringLiteral("Delete"));
        message << table << table;
        // Nothing to delete is as good.
        QDBusConnection::sessionBus().call(message);
        return true;
    }
    message = QDBusMessage::createMethodCall(message.service(), message.path(), message.interface(),
                                             QStringLiteral("SetPermission"));
    message << table << true << table << QString() << permission;
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

RemoteInput::RemoteInput()
    : m_bus(connectionNamed(QStringLiteral("brimlark-test-remote-input")))
{
    const QDBusReply<QDBusObjectPath> session = m_bus.call(QDBusMessage::createMethodCall(
        remoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), remoteDesktop,
        QStringLiteral("CreateSession")));
    if (!session.isValid())
        return;
    m_session = session.value().path();
    if (!call(QStringLiteral("Start"), {}))
        m_session.clear();
}

RemoteInput::~RemoteInput()
{
    if (isReady())
        call(QStringLiteral("Stop"), {});
    QDBusConnection::disconnectFromBus(m_bus.name());
}

bool RemoteInput::call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        remoteDesktop, m_session, remoteDesktop + QStringLiteral(".Session"), method);
    message.setArguments(arguments);
    return m_bus.call(message).type() == QDBusMessage::ReplyMessage;
}

void RemoteInput::moveTo(QPoint position)
{
    call(QStringLiteral("NotifyPointerMotionRelative"), { -100000.0, -100000.0 });
    call(QStringLiteral("NotifyPointerMotionRelative"),
         { double(position.x()), double(position.y()) });
    X11Test::pump(50);
}

void RemoteInput::press(bool isPressed, int button)
{
    call(QStringLiteral("NotifyPointerButton"), { button, isPressed });
    X11Test::pump(50);
}

void RemoteInput::click(QPoint position)
{
    moveTo(position);
    press(true);
    press(false);
}

void RemoteInput::tap(uint keysym)
{
    for (const bool isPressed : { true, false })
        call(QStringLiteral("NotifyKeyboardKeysym"), { keysym, isPressed });
    X11Test::pump(50);
}

} // namespace GnomeShell
