// The program binary in Xfce's own panel: its systray plugin is the StatusNotifierItem host
// (and watcher), as on an Xfce desktop, switched between dark and light mode.
#include "X11TestSupport.h"
#include "support/Contrast.h"
#include "support/SyncKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

using X11Test::waitUntil;

namespace {

constexpr int panelHeight = 30;

// One panel along the top of the screen with the systray plugin alone, so that whatever stands
// out from the panel is the icon.
const QByteArray panelConfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="false"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

QStringList registeredItems()
{
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    return watcher.isValid() ? watcher.property("RegisteredStatusNotifierItems").toStringList()
                             : QStringList();
}

// The pixels of the panel that stand out from its background by 3:1, and where they are.
struct StandingOut
{
    int count = 0;
    QRect bounds;
};

StandingOut standingOut(const QImage &panel, QRgb background)
{
    StandingOut result;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            if (Contrast::ratio(panel.pixel(x, y), background) >= 3.0) {
                ++result.count;
                result.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return result;
}

TEST(XfcePanelX11Test, TheIconStandsOutFromTheDarkAndTheLightPanelAndAClickOpensTheMenu)
{
    const QString channels = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml");
    ASSERT_TRUE(QDir().mkpath(channels));
    QFile configuration(channels + QStringLiteral("/xfce4-panel.xml"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write(panelConfiguration);
    configuration.close();
    // With a key stored no welcome window comes up.
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-xfce-test")));

    QProcess panel;
    panel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    panel.start(QStringLiteral("xfce4-panel"), {});
    ASSERT_TRUE(panel.waitForStarted());
    ASSERT_TRUE(waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.kde.StatusNotifierWatcher"));
        },
        10000))
        << "the panel's systray did not start";
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([] { return !registeredItems().isEmpty(); }, 10000))
        << "the tray icon did not register with the panel";

    QScreen *screen = QGuiApplication::primaryScreen();
    QRect icon;
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark panel" : "light panel");
        X11Test::run(QStringLiteral("xfconf-query"),
                     { QStringLiteral("--channel"), QStringLiteral("xfce4-panel"),
                       QStringLiteral("--property"), QStringLiteral("/panels/dark-mode"),
                       QStringLiteral("--set"),
                       dark ? QStringLiteral("true") : QStringLiteral("false") });
        X11Test::pump(1500);
        const QImage strip =
            screen->grabWindow(0, 0, 0, screen->geometry().width(), panelHeight).toImage();
        // The far end of the panel holds nothing.
        const QRgb background = strip.pixel(strip.width() - 10, panelHeight / 2);
        EXPECT_EQ(Contrast::luminance(background) < 0.2, dark) << "the panel is not in that mode";
        const StandingOut drawn = standingOut(strip, background);
        // A 22 px icon shows the better part of a hundred pixels that stand out.
        EXPECT_GE(drawn.count, 60) << "the icon barely shows";
        EXPECT_LE(drawn.bounds.width(), panelHeight) << "more than the icon stands out";
        icon = drawn.bounds;
        const QString name =
            dark ? QStringLiteral("xfce-panel-dark") : QStringLiteral("xfce-panel-light");
        X11Test::saveScreenshot(name);
        const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
        if (!folder.isEmpty())
            strip.copy(0, 0, 200, panelHeight)
                .scaled(800, 4 * panelHeight)
                .save(QDir(folder).filePath(name + QStringLiteral("-zoomed.png")));
    }

    // A click on the icon opens the menu, which takes the keyboard.
    ASSERT_TRUE(icon.isValid());
    X11Test::clickAt(icon.center());
    EXPECT_TRUE(waitUntil(
        [] { return !X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$")).isEmpty(); }));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("xfce-panel-menu"));
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil(
        [] { return X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$")).isEmpty(); }));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    panel.terminate();
    panel.waitForFinished(5000);
}

} // namespace
