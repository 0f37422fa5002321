// The screen action in a headless sway session with the real desktop portal (xdg-desktop-portal
// with its wlroots backend, which runs grim), and registered once more without a portal, where
// the compositor's screencopy serves: the program in this process, Tesseract, the HTTPS
// stand-in of the chat service and a real gnome-keyring. The text to read is shown by a
// fullscreen window of this process, so its place on the output is known; a virtual pointer
// device of the test moves and presses the pointer.

#include "VirtualPointer.h"
#include "support/ChatStandIn.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/ScreenActionSupport.h"
#include "x11/X11TestSupport.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "models/CustomAction.h"
#include "services/CustomActionManager.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/RegionPickerOverlay.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ScreenActionTest::hasDrawn;
using ScreenActionTest::screenPrompt;
using ScreenActionTest::ShownTextWindow;
using X11Test::run;
using X11Test::saveScreenshot;
using X11Test::waitUntil;

namespace {

const QString shownText = QStringLiteral("Brimlark reads this line\nand the second one 2025");
// Where the wlroots backend of the portal has grim write each screenshot.
const QString portalFile = QStringLiteral("/tmp/out.png");

// wtype's keyboard is the seat's only one: it waits until the focused window has learnt of it.
void pressEscape()
{
    run(QStringLiteral("wtype"),
        { QStringLiteral("-s"), QStringLiteral("300"), QStringLiteral("-k"),
          QStringLiteral("Escape") });
}

class WaylandScreenCaptureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A file of an earlier run would hide whether this one removes its own.
        QFile::remove(portalFile);
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(
            StandInSettings::writeSettingsFor(m_standIn, "hasShownActionCommands = true\n"));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-wayland-screen")));
        ASSERT_TRUE(m_pointer.isReady());
        ASSERT_TRUE(m_shown.show(shownText, {}));
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        QFileInfo leftover(portalFile);
        if (leftover.isDir())
            QDir(portalFile).removeRecursively();
    }

    void runScreenAction() { m_app->delegate().triggerAction(CustomAction::defaultExplainScreen); }

    RegionPicker *picker() { return m_app->screenCaptureManager().picker(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }
    PopupState &state() { return m_app->explanationPopupController().popupState(); }

    void pointerTo(QPoint point)
    {
        m_pointer.moveTo(point);
        X11Test::pump(50);
    }

    void pointerButton(bool isPressed, VirtualPointer::Button button = VirtualPointer::Button::left)
    {
        isPressed ? m_pointer.press(button) : m_pointer.release(button);
        X11Test::pump(50);
    }

    ChatStandIn m_standIn;
    VirtualPointer m_pointer { QSize(1280, 800) };
    ShownTextWindow m_shown;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(WaylandScreenCaptureTest, RegionOfTheFrozenScreenIsReadAndExplained)
{
    const QString answer = QStringLiteral("It is a **test**.");
    m_standIn.enqueue(
        StandInScript::stream({ StandInScript::send(StandInScript::roleEvent()),
                                StandInScript::send(StandInScript::contentEvent(answer)),
                                StandInScript::send(StandInScript::doneEvent()) }));
    runScreenAction();
    ASSERT_TRUE(waitUntil([&] { return picker() && picker()->hasInput(); }, 10000));
    // The portal's file held the whole screen: it is gone before the user draws.
    EXPECT_FALSE(QFileInfo::exists(portalFile));
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("picker-dimmed"));

    const QRect box = m_shown.textBox();
    pointerTo(box.topLeft());
    pointerButton(true);
    pointerTo(box.center());
    pointerTo(box.bottomRight());
    ASSERT_TRUE(waitUntil([&] { return hasDrawn(*picker(), box); })) << box.x() << "," << box.y();
    X11Test::pump(100);
    saveScreenshot(QStringLiteral("picker-selection"));
    pointerButton(false);

    ASSERT_TRUE(m_standIn.waitForRequests(1, 60s));
    const QJsonArray messages = messagesOf(m_standIn.requests()[0]);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]["content"].toString(), screenPrompt(shownText));
    ASSERT_TRUE(
        waitUntil([&] { return !state().isLoading() && state().explanation() == answer; }, 10000))
        << qPrintable(state().explanation().value_or(state().error().value_or("nothing")));
    EXPECT_EQ(state().originalText(), shownText);
    EXPECT_EQ(picker(), nullptr);
    ASSERT_NE(panel(), nullptr);
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("answer"));

    // sway gives the new popup the keyboard: Escape in the popup itself closes it.
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->isActiveWindow(); }));
    pressEscape();
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
}

TEST_F(WaylandScreenCaptureTest, EscapeOrARightClickInThePickerSendsNothing)
{
    const struct
    {
        const char *name;
        std::function<void()> cancel;
    } cancels[] = {
        { "escape", [] { pressEscape(); } },
        { "right-click",
          [this] {
              pointerButton(true, VirtualPointer::Button::right);
              pointerButton(false, VirtualPointer::Button::right);
          } },
    };
    for (const auto &[name, cancel] : cancels) {
        SCOPED_TRACE(name);
        runScreenAction();
        ASSERT_TRUE(waitUntil([&] { return picker() && picker()->hasInput(); }, 10000));
        // sway gives the fullscreen overlay the keyboard.
        ASSERT_TRUE(waitUntil([&] {
            const auto &overlays = picker()->overlays();
            return !overlays.isEmpty() && overlays.first() && overlays.first()->isActiveWindow();
        }));
        pointerTo(m_shown.textBox().topLeft());
        pointerButton(true);
        pointerTo(m_shown.textBox().center());
        cancel();
        EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
        pointerButton(false);
        X11Test::pump(300);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_TRUE(m_standIn.requests().isEmpty());
    }
}

TEST_F(WaylandScreenCaptureTest, APortalThatCannotTakeTheScreenshotSaysSo)
{
    // sway keeps a new window of ours behind a fullscreen one.
    m_shown.hide();
    // grim cannot write over a folder, so the portal's backend fails the request.
    ASSERT_TRUE(QDir().mkpath(portalFile));
    runScreenAction();
    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }, 10000));
    EXPECT_EQ(*state().error(),
              QStringLiteral("The desktop did not let Brimlark take a screenshot. If it asked, "
                             "allow screenshots for Brimlark and try again."));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(m_standIn.requests().isEmpty());
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("portal-failed"));
}

} // namespace
