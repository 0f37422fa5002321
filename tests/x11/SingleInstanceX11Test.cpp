// The program binary as a user starts it, on a test display without any tray host: later
// starts hand their request to the running instance over its private socket.
#include "X11TestSupport.h"
#include "app/LocalSocket.h"
#include "support/ChatStandIn.h"
#include "support/SyncKeychain.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using X11Test::waitUntil;

namespace {

using namespace std::chrono_literals;

struct Finished
{
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

QString runtimeDirectory()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/brimlark");
}

QString socketPath()
{
    return runtimeDirectory() + QStringLiteral("/instance.socket");
}

int modeOf(const QString &path)
{
    struct stat status
    {
    };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

bool isMenuShown()
{
    return !X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$")).isEmpty();
}

// A later start: runs to its end and tells how it ended.
Finished
runBrimlark(const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRIMLARK_PROGRAM), arguments);
    Finished finished;
    if (!process.waitForStarted())
        return finished;
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    finished.standardError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    finished.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return finished;
}

class SingleInstanceX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(X11Test::writeSettingsFor(m_standIn));
        // With a key stored nothing opens at start.
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-single-instance")));
    }

    void TearDown() override
    {
        if (m_primary.state() != QProcess::NotRunning) {
            m_primary.kill();
            m_primary.waitForFinished();
        }
    }

    void startPrimary()
    {
        // A socket left by a killed instance does not count: wait until one answers.
        m_primary.setProcessChannelMode(QProcess::ForwardedChannels);
        m_primary.start(QStringLiteral(BRIMLARK_PROGRAM), {});
        ASSERT_TRUE(m_primary.waitForStarted());
        ASSERT_TRUE(waitUntil(
            [] {
                const bool listening =
                    LocalSocket::connectTo(socketPath(), QDeadlineTimer(200)).isValid();
                return listening && modeOf(socketPath()) == 0600;
            },
            10000))
            << "the first start did not begin to listen";
    }

    bool waitForPrimaryEnd()
    {
        return waitUntil([&] { return m_primary.state() == QProcess::NotRunning; }, 10000);
    }

    ChatStandIn m_standIn;
    QProcess m_primary;
};

TEST_F(SingleInstanceX11Test, ALaterStartOpensTheMenuRunsActionsAndQuitsTheRunningOne)
{
    startPrimary();
    EXPECT_EQ(modeOf(runtimeDirectory()), 0700);
    EXPECT_EQ(modeOf(socketPath()), 0600);
    EXPECT_FALSE(isMenuShown());

    // Without arguments: the menu opens beside the pointer, and this start ends at once.
    X11Test::xdotool({ QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("300") });
    const Finished second = runBrimlark({});
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.standardError);
    EXPECT_TRUE(waitUntil(isMenuShown, 5000));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("second-start-menu"));
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([] { return !isMenuShown(); }, 5000));

    // --action runs the action in the running instance, as its hotkey would.
    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("fox"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("A small animal."))),
          StandInScript::send(StandInScript::doneEvent()) }));
    const Finished action =
        runBrimlark({ QStringLiteral("--action"), QStringLiteral("explain selected text") });
    EXPECT_EQ(action.exitCode, 0) << qPrintable(action.standardError);
    ASSERT_TRUE(m_standIn.waitForRequests(1, 10s));
    const QJsonObject request = m_standIn.requests().first().toObject();
    EXPECT_EQ(request["path"].toString(), QStringLiteral("/v1/chat/completions"));
    EXPECT_TRUE(request["body"].toString().contains(QLatin1String("fox")));
    EXPECT_EQ(request["headers"]["authorization"].toString(),
              QStringLiteral("Bearer sk-single-instance"));
    X11Test::pump(500);
    X11Test::saveScreenshot(QStringLiteral("second-start-action"));

    // An unknown action is an error of the later start; the running one carries on.
    const Finished unknown = runBrimlark({ QStringLiteral("--action"), QStringLiteral("Nope") });
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.standardError,
              QStringLiteral("brimlark: There is no action named \"Nope\"."));
    EXPECT_EQ(m_primary.state(), QProcess::Running);

    const Finished quit = runBrimlark({ QStringLiteral("--quit") });
    EXPECT_EQ(quit.exitCode, 0) << qPrintable(quit.standardError);
    ASSERT_TRUE(waitForPrimaryEnd());
    EXPECT_EQ(m_primary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_primary.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socketPath())) << "the socket goes with the instance";
}

TEST_F(SingleInstanceX11Test, WithoutARunningInstanceRequestsFailClearly)
{
    for (const QStringList &arguments :
         { QStringList { QStringLiteral("--quit") },
           QStringList { QStringLiteral("--action"), QStringLiteral("Explain Selected Text") } }) {
        const Finished finished = runBrimlark(arguments);
        EXPECT_EQ(finished.exitCode, 1) << qPrintable(arguments.join(' '));
        EXPECT_EQ(finished.standardError, QStringLiteral("brimlark: Brimlark is not running."));
    }
}

TEST_F(SingleInstanceX11Test, WithoutADisplayHelpAndVersionWorkAndAStartSaysWhyInOneLine)
{
    for (const QString &display : { QString(), QStringLiteral(":97") }) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display.isEmpty())
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), display); // nobody listens there

        const Finished version = runBrimlark({ QStringLiteral("--version") }, environment);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.standardOutput,
                  QStringLiteral("Brimlark " BRIMLARK_VERSION " (Qt %1)\n").arg(qVersion()));
        const Finished help = runBrimlark({ QStringLiteral("--help") }, environment);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.standardOutput.contains(QLatin1String("--action <NAME|ID>")));

        const Finished start = runBrimlark({}, environment);
        EXPECT_EQ(start.exitCode, 1) << "not Qt's abort";
        EXPECT_TRUE(start.standardError.startsWith(QLatin1String("brimlark: ")))
            << qPrintable(start.standardError);
        EXPECT_FALSE(start.standardError.contains(QLatin1Char('\n')))
            << qPrintable(start.standardError);
        EXPECT_FALSE(QFileInfo::exists(socketPath())) << "nothing was left listening";
    }
}

TEST_F(SingleInstanceX11Test, TermAndIntEndTheProgramThroughItsNormalShutdown)
{
    for (const int signalNumber : { SIGTERM, SIGINT }) {
        startPrimary();
        X11Test::pump(500);
        ::kill(pid_t(m_primary.processId()), signalNumber);
        ASSERT_TRUE(waitForPrimaryEnd()) << signalNumber;
        EXPECT_EQ(m_primary.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(m_primary.exitCode(), 0) << signalNumber;
        EXPECT_FALSE(QFileInfo::exists(socketPath())) << signalNumber;
    }
}

TEST_F(SingleInstanceX11Test, AStaleSocketIsReplacedAndALooseFolderMadePrivate)
{
    // What an instance that was killed leaves behind.
    startPrimary();
    m_primary.kill();
    m_primary.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(socketPath()));
    ASSERT_EQ(::chmod(QFile::encodeName(runtimeDirectory()).constData(), 0755), 0);

    startPrimary();
    EXPECT_EQ(modeOf(runtimeDirectory()), 0700);
    const Finished quit = runBrimlark({ QStringLiteral("--quit") });
    EXPECT_EQ(quit.exitCode, 0) << qPrintable(quit.standardError);
    EXPECT_TRUE(waitForPrimaryEnd());
}

} // namespace
