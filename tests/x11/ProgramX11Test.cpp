// The installed program itself, started as `make run` starts it, on a test display.

#include "X11TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(ProgramX11Test, StartsWithTheWelcomeWindowAndAnswersTheHotkeyWithTheKeyMessage)
{
    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("hello"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(BRIMLARK_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    X11Test::pump(1500);
    ASSERT_EQ(program.state(), QProcess::Running);
    // No key is stored: the welcome window is the one window at start (no tray host runs here,
    // so there is no icon either).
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

} // namespace
