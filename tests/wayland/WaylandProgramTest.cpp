// The program binary in a headless sway session: `brimlark --action NAME`, the command a user
// binds in the desktop's own shortcut settings, runs the action on the selection a Wayland
// client made, in the running instance.

#include "support/ChatStandIn.h"
#include "support/QtPrinters.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using X11Test::run;
using X11Test::waitUntil;

namespace {

int runBrimlark(const QStringList &arguments)
{
    int exitCode = -1;
    run(QStringLiteral(BRIMLARK_PROGRAM), arguments, &exitCode);
    return exitCode;
}

class WaylandProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(StandInSettings::writeSettingsFor(m_standIn));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-wayland-program")));
    }

    void TearDown() override
    {
        if (m_primary.state() != QProcess::NotRunning) {
            m_primary.kill();
            m_primary.waitForFinished();
        }
    }

    ChatStandIn m_standIn;
    QProcess m_primary;
};

TEST_F(WaylandProgramTest, ActionFromTheCommandLineExplainsTheWaylandSelection)
{
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("the user's clipboard") }, &exitCode);
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("fox") },
        &exitCode);
    ASSERT_EQ(exitCode, 0);
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("A small animal."))),
          StandInScript::send(StandInScript::doneEvent()) }));

    m_primary.setProcessChannelMode(QProcess::ForwardedChannels);
    m_primary.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(m_primary.waitForStarted());
    // Until the first start listens, a later one only says that none is running.
    ASSERT_TRUE(waitUntil(
        [] {
            return runBrimlark(
                       { QStringLiteral("--action"), QStringLiteral("explain selected text") })
                == 0;
        },
        10000));

    ASSERT_TRUE(m_standIn.waitForRequests(1, 10s));
    const QJsonObject request = m_standIn.requests().first().toObject();
    EXPECT_TRUE(request["body"].toString().contains(QLatin1String("fox")));
    X11Test::pump(800);
    X11Test::saveScreenshot(QStringLiteral("action-answer"));
    // The popup carries the desktop entry's name, by which docks and the overview match it.
    QStringList appIds;
    for (const QJsonObject &window : X11Test::swayFloatingWindows())
        appIds << window[QStringLiteral("app_id")].toString();
    EXPECT_EQ(appIds, QStringList { QStringLiteral("org.brimlark.Brimlark") });
    EXPECT_EQ(run(QStringLiteral("wl-paste"), { QStringLiteral("--no-newline") }),
              QByteArray("the user's clipboard"));

    EXPECT_EQ(runBrimlark({ QStringLiteral("--quit") }), 0);
    EXPECT_TRUE(waitUntil([&] { return m_primary.state() == QProcess::NotRunning; }, 10000));
}

} // namespace
