// The installed program itself, started as `make run` starts it, on a test display.

#include "X11TestSupport.h"
#include "support/ChatStandIn.h"
#include "support/QtPrinters.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Started as `make run` starts it, and given the time to settle.
void startProgram(QProcess &program)
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    X11Test::pump(1500);
    ASSERT_EQ(program.state(), QProcess::Running);
}

bool isMapped(qint64 pid, const QString &library)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library.toUtf8());
}

TEST(ProgramX11Test, StartsWithTheWelcomeWindowAndAnswersTheHotkeyWithTheKeyMessage)
{
    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("hello"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());

    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgram(program));
    // The Wayland backend and its library are left to a module that an X11 start never loads.
    EXPECT_FALSE(isMapped(program.processId(), QStringLiteral("libwayland")));
    // No key is stored: the welcome window is the one window at start (no tray host runs here,
    // so there is no icon either). It opens a moment after the start.
    ASSERT_TRUE(X11Test::waitUntil(
        [&] { return !X11Test::visibleWindowsOf(program.processId()).isEmpty(); }, 5000));
    const QStringList atStart = X11Test::visibleWindowsOf(program.processId());
    ASSERT_EQ(atStart.size(), 1);
    EXPECT_EQ(X11Test::run(QStringLiteral("xdotool"),
                           { QStringLiteral("getwindowname"), atStart.first() })
                  .trimmed(),
              "Welcome to Brimlark");

    // No key is stored in this fresh session: the default hotkey opens the popup with the
    // message that says how to set one up; no key press reached the front application.
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    EXPECT_TRUE(X11Test::waitUntil(
        [&] { return X11Test::visibleWindowsOf(program.processId()).size() == 2; }, 5000));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("program-no-key"));
    EXPECT_EQ(front.text(), QString()) << "the field's text changed";

    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(X11Test::waitUntil(
        [&] { return X11Test::visibleWindowsOf(program.processId()) == atStart; }));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}

// The line `key=value` of the desktop entry the program installs, or empty.
QString desktopEntryValue(const QString &key)
{
    QFile entry(QStringLiteral(BRIMLARK_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : entry.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

QString windowProperty(const QString &window, const QString &property)
{
    return QString::fromUtf8(
               X11Test::run(QStringLiteral("xprop"), { QStringLiteral("-id"), window, property }))
        .trimmed();
}

// Panels and docks tie a program's windows to its launcher entry by WM_CLASS, which the entry's
// StartupWMClass names (Qt gives the desktop file name to Wayland compositors only). The menu
// and the answer popup have no taskbar entries; the windows have.
TEST(ProgramX11Test, ItsWindowsCarryTheIdentityOfItsDesktopEntry)
{
    const QString windowClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
    ASSERT_FALSE(windowClass.isEmpty()) << "the desktop entry names no StartupWMClass";
    // Looked at while it is shown.
    const auto expectIdentity = [&](const QString &window, bool isKeptOutOfTaskbars) {
        EXPECT_EQ(windowProperty(window, QStringLiteral("WM_CLASS")),
                  QStringLiteral("WM_CLASS(STRING) = \"brimlark\", \"%1\"").arg(windowClass));
        EXPECT_EQ(X11Test::isKeptOutOfTaskbars(window.toULong()), isKeptOutOfTaskbars);
    };
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgram(program));
    const QStringList welcome = X11Test::visibleWindowsOf(program.processId());
    ASSERT_EQ(welcome.size(), 1) << "the welcome window";
    {
        SCOPED_TRACE("the welcome window");
        expectIdentity(welcome.first(), false);
    }

    X11Test::moveMouse({ 300, 200 });
    X11Test::run(QStringLiteral(BRIMLARK_PROGRAM), { QStringLiteral("--show-menu") });
    QStringList menu;
    ASSERT_TRUE(X11Test::waitUntil([&] {
        menu = X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$"));
        return menu.size() == 1;
    }));
    {
        SCOPED_TRACE("the menu");
        expectIdentity(menu.first(), true);
    }
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(X11Test::waitUntil(
        [&] { return X11Test::visibleWindowsNamed(QStringLiteral("^Brimlark Menu$")).isEmpty(); }));

    // No key is stored: the hotkey opens the popup with the message that says so.
    X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    QStringList popup;
    ASSERT_TRUE(X11Test::waitUntil(
        [&] {
            popup = X11Test::visibleWindowsOf(program.processId());
            popup.removeAll(welcome.first());
            return popup.size() == 1;
        },
        5000));
    X11Test::pump(300);
    {
        SCOPED_TRACE("the popup");
        expectIdentity(popup.first(), true);
    }

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}

// Started as `brimlark 2>&1 | head -1` or from a launcher whose log reader went away, the
// program writes its lines into a pipe nobody reads any more: that must not end it.
TEST(ProgramX11Test, KeepsRunningWhenNobodyReadsItsOutput)
{
    QDir().mkpath(QFileInfo(X11Test::settingsFilePath()).absolutePath());
    QFile settings(X11Test::settingsFilePath());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An actions line that cannot be read is reported on standard error at start.
    settings.write("customActions = [not json\n");
    settings.close();

    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    ::close(output[0]);
    QProcess program;
    program.setChildProcessModifier([writeEnd = output[1]] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
        // As a shell starts it: the test harness may have left SIGPIPE ignored.
        std::signal(SIGPIPE, SIG_DFL);
    });
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    ::close(output[1]);
    X11Test::pump(1500);
    EXPECT_EQ(program.state(), QProcess::Running);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The names of the process's threads, from /proc.
QStringList threadsOf(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    QStringList names;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names;
}

// Drawing answers, with the keyring read for each run, leaves the process with the threads it
// needs once idle, not one per core: the main thread, the X event reader, the D-Bus thread and
// the GLib threads of libsecret, which QtKeychain reads the key with. HTTP's thread ends with
// the released connections.
TEST(ProgramX11Test, HoldsOnlyItsLongLivedThreadsOnceIdleAfterAnswers)
{
    ChatStandIn standIn;
    ASSERT_TRUE(standIn.isRunning()) << qPrintable(standIn.errorString());
    ASSERT_TRUE(X11Test::writeSettingsFor(standIn));
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-threads")));
    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("hello"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());

    QProcess program;
    ASSERT_NO_FATAL_FAILURE(startProgram(program));
    const qsizetype windowsAtStart = X11Test::visibleWindowsOf(program.processId()).size();

    // Large fills (the popup's background, a code block, a table) are what raster splits up.
    const QString answer = QStringLiteral("# Answer\nSome **bold** text and `code`.\n"
                                          "```\nint main() {}\n```\n"
                                          "| a | b |\n|---|---|\n| 1 | 2 |\n");
    for (int run = 0; run < 3; ++run) {
        standIn.enqueue(
            StandInScript::stream({ StandInScript::send(StandInScript::roleEvent()),
                                    StandInScript::send(StandInScript::contentEvent(answer)),
                                    StandInScript::send(StandInScript::doneEvent()) }));
        X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
        ASSERT_TRUE(X11Test::waitUntil(
            [&] { return X11Test::visibleWindowsOf(program.processId()).size() > windowsAtStart; },
            5000));
        ASSERT_TRUE(standIn.waitForRequests(run + 1, std::chrono::seconds(10)));
        X11Test::pump(700);
        if (run == 0)
            X11Test::saveScreenshot(QStringLiteral("program-answer-for-threads"));
        X11Test::xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        ASSERT_TRUE(X11Test::waitUntil([&] {
            return X11Test::visibleWindowsOf(program.processId()).size() == windowsAtStart;
        }));
    }

    // Idle threads of a pool (Qt's, GLib's) leave after an expiry; wait for that, then count.
    constexpr qsizetype threadBudget = 6;
    X11Test::waitUntil([&] { return threadsOf(program.processId()).size() <= threadBudget; },
                       30000);
    const QStringList threads = threadsOf(program.processId());
    EXPECT_LE(threads.size(), threadBudget) << qPrintable(threads.join(QLatin1String(", ")));
    EXPECT_FALSE(threads.contains(QStringLiteral("Thread (pooled)")));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
}

} // namespace
