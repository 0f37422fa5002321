#include "services/keyring/KeychainManager.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A session bus on which the Secret Service can be started but never comes up: the bus holds
// every call until its start timeout (a minute here), as with a hung keyring daemon.
class UnresponsiveSessionBus
{
public:
    UnresponsiveSessionBus()
    {
        const QString services = m_directory.filePath("services");
        QDir().mkpath(services);
        QFile service(services + "/org.freedesktop.secrets.service");
        service.open(QIODevice::WriteOnly);
        service.write("[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/sleep 90\n");
        service.close();
        QFile config(m_directory.filePath("bus.conf"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="service_start_timeout">60000</limit>
</busconfig>
)")
                         .arg(m_directory.filePath("bus"), services)
                         .toUtf8());
        config.close();
        m_daemon.start("dbus-daemon",
                       { "--nofork", "--print-address=1", "--config-file=" + config.fileName() });
        if (m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~UnresponsiveSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    QString address() const { return m_address; }

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
};

} // namespace

TEST(KeychainWithUnresponsiveSecretService, EachCallCostsAtMostItsTimeout)
{
    UnresponsiveSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    // Before anything in this process has connected to a session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    const KeychainManager keychain(QString::fromLatin1(KeychainManager::defaultService), 1s);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(keychain.getAPIKey(), std::nullopt);
    // The save gives up after its delete found no answer instead of waiting twice.
    EXPECT_FALSE(keychain.saveAPIKey("sk-test"));
    EXPECT_FALSE(keychain.deleteAPIKey());
    // Three waits of one second each, far from the bus's own minute.
    EXPECT_LT(elapsed.elapsed(), 3 * 1000 + 3000);
}
