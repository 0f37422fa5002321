#include "platform/portal/PortalProbe.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The private bus of these tests starts nothing on demand, so no portal of the machine answers.
TEST(PortalProbe, SessionWithoutPortalOffersNoInterface)
{
    EXPECT_EQ(PortalProbe::probe(), PortalVersions {});
}

TEST(PortalProbe, PortalThatNeverAnswersCostsOneTimeout)
{
    // Owns the portal's name and then never reads a message.
    QProcess hungPortal;
    hungPortal.start("/usr/bin/python3",
                     { "-c",
                       "import dbus, time\n"
                       "dbus.SessionBus().request_name("
                       "'org.freedesktop.portal.Desktop')\n"
                       "print('owned', flush=True)\n"
                       "time.sleep(60)\n" });
    ASSERT_TRUE(hungPortal.waitForReadyRead(10000));

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(PortalProbe::probe(QDBusConnection::sessionBus(), 400ms), PortalVersions {});
    // Both questions wait side by side, never one after the other.
    EXPECT_LT(elapsed.elapsed(), 750);
    hungPortal.kill();
    hungPortal.waitForFinished(5000);
}

// A session bus that starts the machine's portal on demand, as a user's does; the test session
// chose no backend for it, and the portal must not find one that another desktop installed.
TEST(PortalStartedOnDemand, OffersOnlyWhatTheSessionsBackendsDo)
{
    const QDBusReply<void> started = QDBusConnection::sessionBus().interface()->startService(
        QStringLiteral("org.freedesktop.portal.Desktop"));
    ASSERT_TRUE(started.isValid()) << qPrintable(started.error().message());
    EXPECT_EQ(PortalProbe::probe(), PortalVersions {});
}
