// Hotkeys through the GlobalShortcuts portal in a headless sway session: the real
// xdg-desktop-portal, with a stand-in of a desktop's GlobalShortcuts backend behind it
// (tests/support/global_shortcuts_backend.py), the HTTPS stand-in of the chat service and a
// real gnome-keyring. The backend stand-in records every bind and presses shortcuts on request.

#include "support/ChatStandIn.h"
#include "support/LoggedMessages.h"
#include "support/QtPrinters.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/X11TestSupport.h"

#include "app/BrimlarkApp.h"
#include "platform/HotkeyGrabs.h"
#include "platform/PlatformServices.h"
#include "platform/portal/PortalProbe.h"
#include "services/CustomActionManager.h"
#include "views/commands/ActionCommandsWindow.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using X11Test::run;
using X11Test::saveScreenshot;
using X11Test::waitUntil;

namespace {

// The backend stand-in's own controls.
class ShortcutsBackend
{
public:
    QJsonArray binds()
    {
        const QDBusReply<QString> reply = m_control.call(QStringLiteral("Binds"));
        return QJsonDocument::fromJson(reply.value().toUtf8()).array();
    }
    QJsonArray lastBoundShortcuts()
    {
        return binds().last()[QStringLiteral("shortcuts")].toArray();
    }
    bool activate(const QUuid &actionId)
    {
        const QDBusReply<bool> reply =
            m_control.call(QStringLiteral("Activate"), actionId.toString(QUuid::WithoutBraces));
        return reply.isValid() && reply.value();
    }
    void answerNextBindWith(uint response)
    {
        m_control.call(QStringLiteral("SetNextBindResponse"), response);
    }
    void bindNothingNext() { m_control.call(QStringLiteral("BindNothingNext")); }

private:
    QDBusInterface m_control { QStringLiteral("org.freedesktop.impl.portal.desktop.brimlarktest"),
                               QStringLiteral("/org/freedesktop/portal/desktop"),
                               QStringLiteral("org.brimlark.test.GlobalShortcuts") };
};

bool commandsWindowShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ActionCommandsWindow *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

class WaylandGlobalShortcutsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        // A first launch: without the portal, the window of commands to bind would open.
        ASSERT_TRUE(StandInSettings::writeSettingsFor(m_standIn));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-shortcuts")));
        // The backend stand-in serves every test of this process.
        m_bindsBefore = m_backend.binds().size();
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
        ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 1; }, 10000));
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        // A commands window of one test must not count for the next.
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->close();
    }

    CustomActionManager &actions() { return m_app->customActionManager(); }
    qsizetype bindsSinceStart() { return m_backend.binds().size() - m_bindsBefore; }
    PopupState &state() { return m_app->explanationPopupController().popupState(); }

    ChatStandIn m_standIn;
    ShortcutsBackend m_backend;
    std::unique_ptr<BrimlarkApp> m_app;
    qsizetype m_bindsBefore = 0;
};

TEST_F(WaylandGlobalShortcutsTest, EachActionIsOneShortcutWithItsCombinationAsPreferredTrigger)
{
    EXPECT_GE(PortalProbe::probe().globalShortcuts, 1u);
    const QList<CustomAction> list = actions().actions();
    const QJsonArray shortcuts = m_backend.lastBoundShortcuts();
    ASSERT_EQ(shortcuts.size(), list.size());
    // The default actions: Alt+Shift+E, Alt+Shift+S and Alt+Shift+T.
    const QStringList triggers { "ALT+SHIFT+e", "ALT+SHIFT+s", "ALT+SHIFT+t" };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject shortcut = shortcuts[i].toObject();
        EXPECT_EQ(shortcut["id"].toString(), list[i].id.toString(QUuid::WithoutBraces));
        EXPECT_EQ(shortcut["description"].toString(), list[i].name);
        EXPECT_EQ(shortcut["preferred_trigger"].toString(), triggers.value(i)) << i;
    }
    // The desktop binds the hotkeys: no command needs binding by hand.
    X11Test::pump(1500);
    EXPECT_FALSE(commandsWindowShown());
}

TEST_F(WaylandGlobalShortcutsTest, ActivationExplainsTheSelectionInThePopup)
{
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("vixen") },
        &exitCode);
    ASSERT_EQ(exitCode, 0);
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("A female fox."))),
          StandInScript::send(StandInScript::doneEvent()) }));

    ASSERT_TRUE(m_backend.activate(actions().actions().first().id));

    ASSERT_TRUE(waitUntil(
        [&] { return !state().isLoading() && state().explanation() == QString("A female fox."); },
        10000))
        << qPrintable(state().explanation().value_or(state().error().value_or("nothing")));
    EXPECT_EQ(state().originalText(), QStringLiteral("vixen"));
    ASSERT_EQ(m_standIn.requests().size(), 1);
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("shortcut-answer"));
}

TEST_F(WaylandGlobalShortcutsTest, ChangedActionsAreBoundAgain)
{
    CustomAction edited = actions().actions().first();
    edited.name = QStringLiteral("Erklären");
    edited.hotkey = { KeyCode::c, ModifierFlag::control | ModifierFlag::command };
    actions().updateAction(edited);

    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 2; }, 10000));
    const QJsonObject first = m_backend.lastBoundShortcuts().first().toObject();
    EXPECT_EQ(first["description"].toString(), QStringLiteral("Erklären"));
    EXPECT_EQ(first["preferred_trigger"].toString(), QStringLiteral("CTRL+LOGO+c"));
    EXPECT_EQ(m_backend.lastBoundShortcuts().size(), actions().actions().size());

    CustomAction deleted = actions().actions().last();
    actions().deleteAction(deleted);
    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 3; }, 10000));
    EXPECT_EQ(m_backend.lastBoundShortcuts().size(), actions().actions().size());
    EXPECT_FALSE(m_backend.activate(deleted.id));
}

TEST_F(WaylandGlobalShortcutsTest, CancelledBindIsReportedAndNotAskedAgainUntilTheActionsChange)
{
    const LoggedMessages logged;
    m_backend.answerNextBindWith(1);
    CustomAction edited = actions().actions().first();
    edited.name = QStringLiteral("Refused");
    actions().updateAction(edited);
    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 2; }, 10000));
    // Without the desktop's shortcuts, the user binds the commands instead.
    EXPECT_TRUE(waitUntil(commandsWindowShown, 5000));
    X11Test::pump(500);
    EXPECT_EQ(bindsSinceStart(), 2);
    EXPECT_EQ(logged.texts("brimlark.hotkeys"),
              QStringList {
                  QStringLiteral("Failed to bind global shortcuts: the request was cancelled") });

    edited.name = QStringLiteral("Accepted");
    actions().updateAction(edited);
    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 3; }, 10000));
    EXPECT_EQ(m_backend.lastBoundShortcuts().first()["description"].toString(),
              QStringLiteral("Accepted"));
}

TEST_F(WaylandGlobalShortcutsTest, ABindThatBindsNothingLeadsToTheCommandsToBind)
{
    const LoggedMessages logged;
    m_backend.bindNothingNext();
    CustomAction edited = actions().actions().first();
    edited.name = QStringLiteral("Unbound");
    actions().updateAction(edited);
    ASSERT_TRUE(waitUntil([&] { return !logged.texts("brimlark.hotkeys").isEmpty(); }, 10000));
    EXPECT_TRUE(waitUntil(commandsWindowShown));
    EXPECT_EQ(logged.texts("brimlark.hotkeys"),
              QStringList { QStringLiteral(
                  "Failed to bind global shortcuts: the desktop bound none of them") });
}

TEST_F(WaylandGlobalShortcutsTest, RestartedPortalGetsTheShortcutsAgain)
{
    const QString firstSession = m_backend.binds().last()["session"].toString();
    // A new portal takes the bus name over; the old one leaves.
    QProcess portal;
    portal.setProcessChannelMode(QProcess::ForwardedChannels);
    portal.start(qEnvironmentVariable("BRIMLARK_TEST_PORTAL"), { QStringLiteral("--replace") });
    ASSERT_TRUE(portal.waitForStarted());

    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 2; }, 10000));
    EXPECT_NE(m_backend.binds().last()["session"].toString(), firstSession);
    EXPECT_EQ(m_backend.lastBoundShortcuts().size(), actions().actions().size());

    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("Still here."))),
          StandInScript::send(StandInScript::doneEvent()) }));
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("again") },
        &exitCode);
    ASSERT_TRUE(m_backend.activate(actions().actions().first().id));
    EXPECT_TRUE(waitUntil([&] { return state().explanation() == QString("Still here."); }, 10000));
    portal.terminate();
    portal.waitForFinished(5000);
}

} // namespace
