// The program binary with a StatusNotifierItem host instead of an XEmbed tray: this test plays
// the desktop's watcher on a private session bus, sees the item register, and activates it.
#include "X11TestSupport.h"
#include "support/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

#include <gtest/gtest.h>

using X11Test::waitUntil;

namespace {

// The part of org.kde.StatusNotifierWatcher that applications use.
class StatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        m_items.append(service);
        Q_EMIT StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) { }

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

bool isMenuShown()
{
    return !X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$")).isEmpty();
}

TEST(StatusNotifierX11Test, TheItemRegistersWithTheWatcherAndActivatingItOpensThePopover)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    StatusNotifierWatcher watcher;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                   QDBusConnection::ExportAllSlots
                                       | QDBusConnection::ExportAllProperties
                                       | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return !watcher.registeredItems().isEmpty(); }, 10000))
        << "the tray icon did not register as a StatusNotifierItem";
    const QString service = watcher.registeredItems().first();

    QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("org.kde.StatusNotifierItem"), bus);
    ASSERT_TRUE(item.isValid()) << qPrintable(item.lastError().message());
    EXPECT_EQ(item.property("Category").toString(), QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(item.property("Status").toString(), QStringLiteral("Active"));
    // What hosts list the item by (and remember its placement under).
    EXPECT_EQ(item.property("Id").toString(), QStringLiteral("Brimlark"));
    EXPECT_EQ(item.property("Title").toString(), QStringLiteral("Brimlark"));

    // The welcome window (no key here) must not stand in the way of the popover: it opens a
    // moment after the start and takes the focus.
    ASSERT_TRUE(waitUntil(
        [] {
            return X11Test::run(
                       QStringLiteral("xdotool"),
                       { QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") })
                       .trimmed()
                == "Welcome to Brimlark";
        },
        5000));
    X11Test::xdotool({ QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("40") });
    EXPECT_FALSE(isMenuShown());
    item.asyncCall(QStringLiteral("Activate"), 640, 40);
    EXPECT_TRUE(waitUntil(isMenuShown, 5000)) << "activating the item did not open the popover";
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("status-notifier-popover"));

    // Activating it again closes it.
    item.asyncCall(QStringLiteral("Activate"), 640, 40);
    EXPECT_TRUE(waitUntil([] { return !isMenuShown(); }, 5000));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace

#include "StatusNotifierX11Test.moc"
