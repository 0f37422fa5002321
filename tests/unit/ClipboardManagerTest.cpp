#include "services/ClipboardManager.h"
#include "models/BrimlarkError.h"
#include "platform/InputAccess.h"
#include "platform/PlatformServices.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using CopyCommand = ClipboardManager::CopyCommand;

TEST(ClipboardManager, CopyCommandFollowsTheFocusedWindowsClass)
{
    struct Case
    {
        QStringList windowClass;
        CopyCommand expected;
    };
    const Case cases[] = {
        { { QStringLiteral("brimlark_front_app"), QStringLiteral("Brimlark_front_app") },
          CopyCommand::controlC },
        { { QStringLiteral("Navigator"), QStringLiteral("firefox") }, CopyCommand::controlC },
        { {}, CopyCommand::controlC },
        { { QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal") },
          CopyCommand::controlShiftC },
        { { QStringLiteral("konsole"), QStringLiteral("konsole") }, CopyCommand::controlShiftC },
        { { QStringLiteral("Alacritty"), QStringLiteral("Alacritty") },
          CopyCommand::controlShiftC },
        { { QStringLiteral("kitty"), QStringLiteral("kitty") }, CopyCommand::controlShiftC },
        { { QStringLiteral("st-256color"), QStringLiteral("st-256color") },
          CopyCommand::controlShiftC },
        { { QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("org.wezfurlong.wezterm") },
          CopyCommand::controlShiftC },
        { { QStringLiteral("foot"), QStringLiteral("foot") }, CopyCommand::controlShiftC },
        { { QStringLiteral("xfce4-terminal"), QStringLiteral("Xfce4-terminal") },
          CopyCommand::controlShiftC },
        { { QStringLiteral("xterm"), QStringLiteral("XTerm") }, CopyCommand::none },
        { { QStringLiteral("uxterm"), QStringLiteral("UXTerm") }, CopyCommand::none },
        { { QStringLiteral("urxvt"), QStringLiteral("URxvt") }, CopyCommand::none },
        // A name that merely contains a terminal's is no terminal.
        { { QStringLiteral("stellarium"), QStringLiteral("Stellarium") }, CopyCommand::controlC },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(qPrintable(testCase.windowClass.join(QLatin1Char(' '))));
        EXPECT_EQ(ClipboardManager::copyCommandFor(testCase.windowClass), testCase.expected);
    }
}

// Where no backend works (offscreen here, a Wayland session without X11 alike) the process is
// not trusted, and a capture fails at once without touching anything.
TEST(ClipboardManager, UntrustedCaptureFailsWithAccessibilityNotGranted)
{
    qputenv("BRIMLARK_PLATFORM", "null");
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ASSERT_FALSE(platform->inputAccess().isProcessTrusted());
    ClipboardManager manager(platform->inputAccess(), platform->systemClipboard(),
                             platform->syntheticKeyboard(), platform->frontApplication());

    int calls = 0;
    std::exception_ptr error;
    manager.captureSelectedText(CancellationToken(), [&](const QString &, std::exception_ptr e) {
        ++calls;
        error = e;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls, 1);
    try {
        std::rethrow_exception(error);
    } catch (const BrimlarkError &caught) {
        EXPECT_EQ(caught.kind(), BrimlarkError::Kind::accessibilityNotGranted);
    } catch (...) {
        ADD_FAILURE() << "another error";
    }
}

} // namespace
