// The program in this process in a headless GNOME Shell 43 session: GNOME's compositor, its
// portal backend with GTK's permission dialog, its permission store, Tesseract, the HTTPS
// stand-in of the chat service and a real gnome-keyring. Mutter's remote desktop input moves and
// presses the pointer as a user would.

#include "GnomeShell.h"
#include "support/ChatStandIn.h"
#include "support/LoggedMessages.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/ScreenActionSupport.h"
#include "x11/X11TestSupport.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "models/CustomAction.h"
#include "platform/portal/PortalProbe.h"
#include "services/CustomActionManager.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/commands/ActionCommandsWindow.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using GnomeShell::saveScreenshot;
using ScreenActionTest::hasDrawn;
using ScreenActionTest::ShownTextWindow;
using X11Test::waitUntil;

namespace {

const QString shownText = QStringLiteral("GNOME shows this line\nand the second one 2043");
// Where GTK's permission dialog has its "Allow" button on the 1280x800 monitor.
constexpr QPoint allowButton(796, 494);
// The launch's own checks have run by then.
constexpr int afterLaunchChecksMs = 2000;

template<typename Window> QList<Window *> visibleWindows()
{
    QList<Window *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            windows << window;
    }
    return windows;
}

class GnomeSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(StandInSettings::writeSettingsFor(
            m_standIn, isFirstLaunch() ? "" : "hasShownActionCommands = true\n"));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-gnome")));
        ASSERT_TRUE(m_input.isReady());
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        // Whatever a test left open would cover the next one's windows.
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->close();
        X11Test::pump(200);
    }

    virtual bool isFirstLaunch() const { return false; }

    void triggerTextAction()
    {
        m_app->delegate().triggerAction(m_app->customActionManager().actions().first());
    }
    RegionPicker *picker() { return m_app->screenCaptureManager().picker(); }
    PopupState &state() { return m_app->explanationPopupController().popupState(); }

    ChatStandIn m_standIn;
    GnomeShell::RemoteInput m_input;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(GnomeSessionTest, TheSessionsPortalIsGnomesOwn)
{
    // GNOME 43's backend takes screenshots and binds no shortcuts, whatever else is installed.
    const PortalVersions versions = PortalProbe::probe();
    EXPECT_GE(versions.screenshot, 2u);
    EXPECT_EQ(versions.globalShortcuts, 0u);
}

TEST_F(GnomeSessionTest, ATextActionSaysOnceThatTheSelectionIsNotAvailable)
{
    X11Test::pump(afterLaunchChecksMs);
    // The launch says nothing about the selection: only an action that needs it does.
    EXPECT_TRUE(visibleWindows<QMessageBox>().isEmpty());

    for (int press = 0; press < 2; ++press) {
        triggerTextAction();
        ASSERT_TRUE(waitUntil([] { return !visibleWindows<QMessageBox>().isEmpty(); }));
        X11Test::pump(300);
        const QList<QMessageBox *> alerts = visibleWindows<QMessageBox>();
        ASSERT_EQ(alerts.size(), 1) << press;
        EXPECT_EQ(alerts.first()->windowTitle(), QStringLiteral("Selected Text Not Available"));
        EXPECT_TRUE(alerts.first()->text().startsWith(
            QLatin1String("This desktop's compositor does not let other programs read")));
    }
    saveScreenshot(QStringLiteral("selection-not-available"));
    EXPECT_EQ(m_app->explanationPopupController().panel(), nullptr);
    EXPECT_TRUE(m_standIn.requests().isEmpty());
}

class GnomeFirstLaunchTest : public GnomeSessionTest
{
protected:
    bool isFirstLaunch() const override { return true; }
};

TEST_F(GnomeFirstLaunchTest, ShowsTheCommandsToBindAndNoAlert)
{
    ASSERT_TRUE(waitUntil([] { return !visibleWindows<ActionCommandsWindow>().isEmpty(); }, 5000));
    X11Test::pump(afterLaunchChecksMs);
    EXPECT_TRUE(visibleWindows<QMessageBox>().isEmpty());
    saveScreenshot(QStringLiteral("first-launch"));
}

class GnomeScreenActionTest : public GnomeSessionTest
{
protected:
    void SetUp() override
    {
        GnomeSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // Its lines in the bottom-left corner, away from the permission dialog in the middle.
        ASSERT_TRUE(m_shown.show(
            shownText,
            { .pixelSize = 18, .alignment = Qt::AlignLeft | Qt::AlignBottom, .margin = 120 }));
    }

    void runScreenAction() { m_app->delegate().triggerAction(CustomAction::defaultExplainScreen); }

    ShownTextWindow m_shown;
};

TEST_F(GnomeScreenActionTest, FromTheOverviewAllowedOnceTheRegionIsReadAndExplained)
{
    // A first screenshot: GNOME asks whether programs may take them.
    ASSERT_TRUE(GnomeShell::setScreenshotPermission({}));
    ASSERT_TRUE(GnomeShell::setOverviewActive(true));
    const QString answer = QStringLiteral("Two lines of **GNOME**.");
    m_standIn.enqueue(
        StandInScript::stream({ StandInScript::send(StandInScript::roleEvent()),
                                StandInScript::send(StandInScript::contentEvent(answer)),
                                StandInScript::send(StandInScript::doneEvent()) }));
    runScreenAction();

    // The overview would cover the picker and be all the picture shows.
    ASSERT_TRUE(waitUntil([] { return !GnomeShell::isOverviewActive(); }, 5000));
    X11Test::pump(1500);
    saveScreenshot(QStringLiteral("permission-dialog"));
    m_input.click(allowButton);
    ASSERT_TRUE(waitUntil([&] { return picker() && picker()->hasInput(); }, 10000));
    X11Test::pump(500);
    saveScreenshot(QStringLiteral("picker"));
    EXPECT_FALSE(GnomeShell::isOverviewActive());

    const QRect box = m_shown.textBox();
    m_input.moveTo(box.topLeft());
    m_input.press(true);
    m_input.moveTo(box.center());
    m_input.moveTo(box.bottomRight());
    ASSERT_TRUE(waitUntil([&] { return hasDrawn(*picker(), box); })) << box.x() << "," << box.y();
    saveScreenshot(QStringLiteral("picker-selection"));
    m_input.press(false);

    ASSERT_TRUE(m_standIn.waitForRequests(1, 60s));
    const QJsonArray messages = messagesOf(m_standIn.requests()[0]);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0]["content"].toString().contains(shownText));
    ASSERT_TRUE(
        waitUntil([&] { return !state().isLoading() && state().explanation() == answer; }, 10000))
        << qPrintable(state().explanation().value_or(state().error().value_or("nothing")));
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("answer"));
}

TEST_F(GnomeScreenActionTest, ARefusalRememberedByGnomeSaysSo)
{
    // As after "Deny" in the dialog: GNOME answers at once and asks no more.
    ASSERT_TRUE(GnomeShell::setScreenshotPermission({ QStringLiteral("no") }));
    runScreenAction();
    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }, 10000));
    EXPECT_TRUE(state().error()->startsWith(
        QLatin1String("The desktop did not let Brimlark take a screenshot.")))
        << qPrintable(*state().error());
    EXPECT_EQ(picker(), nullptr);
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("screenshot-refused"));
    EXPECT_TRUE(m_standIn.requests().isEmpty());
}

// A GNOME session where KDE's portal backend is installed too: the portal offers KDE's
// GlobalShortcuts, which cannot bind anything without KDE's own shortcut daemon.
TEST_F(GnomeFirstLaunchTest, KdePortalThatCannotBindLeadsToTheCommandsToBind)
{
    const LoggedMessages logged;
    EXPECT_GE(PortalProbe::probe().globalShortcuts, 1u);
    ASSERT_TRUE(waitUntil([] { return !visibleWindows<ActionCommandsWindow>().isEmpty(); }, 20000));
    X11Test::pump(afterLaunchChecksMs);
    EXPECT_EQ(visibleWindows<ActionCommandsWindow>().size(), 1);
    EXPECT_EQ(logged.texts("brimlark.hotkeys"),
              QStringList { QStringLiteral(
                  "Failed to bind global shortcuts: the desktop portal refused them") });
    saveScreenshot(QStringLiteral("kde-portal-commands"));
}

} // namespace
