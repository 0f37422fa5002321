// Hotkeys through the GlobalShortcuts portal in a headless sway session: the real
// xdg-desktop-portal, with a stand-in of a desktop's GlobalShortcuts backend behind it
// (tests/support/global_shortcuts_backend.py), the HTTPS stand-in of the chat service and a
// real gnome-keyring. The backend stand-in records every session and bind and presses shortcuts
// on request; the portal hands each press to the program as a signal of its own.
//
// Most tests run the program in this process, where the test's own D-Bus calls have made Qt
// know every D-Bus type by name before the program subscribes to the presses: the fault of a
// fresh start whose subscription fails for an unknown type shows only in a process of its own,
// which the last test starts.

#include "ProgramProcess.h"
#include "support/ChatStandIn.h"
#include "support/LoggedMessages.h"
#include "support/QtPrinters.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/X11TestSupport.h"

#include "app/AppDelegate.h"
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

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using X11Test::run;
using X11Test::saveScreenshot;
using X11Test::waitUntil;

namespace {

const AppDelegate::LaunchDelays shortLaunchDelays { std::chrono::milliseconds(100),
                                                    std::chrono::milliseconds(100) };

// The backend stand-in's own controls.
class ShortcutsBackend
{
public:
    QJsonArray sessions() { return logged(QStringLiteral("Sessions")); }
    QJsonArray binds() { return logged(QStringLiteral("Binds")); }
    QJsonArray lastBoundShortcuts()
    {
        return binds().last()[QStringLiteral("shortcuts")].toArray();
    }
    bool activate(const QUuid &actionId) { return ask(QStringLiteral("Activate"), actionId); }
    bool unbind(const QUuid &actionId) { return ask(QStringLiteral("Unbind"), actionId); }
    void answerNextBindWith(uint response)
    {
        m_control.call(QStringLiteral("SetNextBindResponse"), response);
    }
    void bindOnlyTheFirstNextTime(uint count)
    {
        m_control.call(QStringLiteral("SetNextBindLimit"), count);
    }
    void setBindAnswersList(bool answersList)
    {
        m_control.call(QStringLiteral("SetBindAnswersList"), answersList);
    }

private:
    QJsonArray logged(const QString &method)
    {
        const QDBusReply<QString> reply = m_control.call(method);
        return QJsonDocument::fromJson(reply.value().toUtf8()).array();
    }
    bool ask(const QString &method, const QUuid &actionId)
    {
        const QDBusReply<bool> reply =
            m_control.call(method, actionId.toString(QUuid::WithoutBraces));
        return reply.isValid() && reply.value();
    }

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
        m_app->delegate().setLaunchDelays(shortLaunchDelays);
        m_app->launch();
        ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 1; }, 10000));
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        // The window outlives the program object; the next test looks for its own.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<ActionCommandsWindow *>(widget))
                widget->close();
        }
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
    // The same shortcuts in the session's own options, for backends that read only those.
    const QJsonObject session = m_backend.sessions().last().toObject();
    EXPECT_EQ(session["session"], m_backend.binds().last()["session"]);
    EXPECT_EQ(session["shortcuts"].toArray(), shortcuts);
    // The desktop binds the hotkeys: no command needs binding by hand.
    // Well past the shortened delay of the commands window.
    X11Test::pump(600);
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
    m_backend.answerNextBindWith(1);
    const LoggedMessages logged;
    CustomAction edited = actions().actions().first();
    edited.name = QStringLiteral("Refused");
    actions().updateAction(edited);
    // The commands to bind by hand instead.
    ASSERT_TRUE(waitUntil(commandsWindowShown, 10000));
    EXPECT_THAT(logged.texts("brimlark.hotkeys").join(QLatin1Char('\n')).toStdString(),
                testing::HasSubstr("Failed to bind global shortcuts: the request was cancelled"));
    X11Test::pump(500);
    EXPECT_EQ(bindsSinceStart(), 2);

    edited.name = QStringLiteral("Accepted");
    actions().updateAction(edited);
    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 3; }, 10000));
    EXPECT_EQ(m_backend.lastBoundShortcuts().first()["description"].toString(),
              QStringLiteral("Accepted"));
}

// The desktop binds fewer shortcuts than asked: the answer lists the bound ones, or (as KDE's
// backend does after its dialog) the program asks for the list.
class PartlyBoundTest : public WaylandGlobalShortcutsTest, public testing::WithParamInterface<bool>
{
};

TEST_P(PartlyBoundTest, UnboundShortcutsAreReportedAndTheirCommandsShown)
{
    m_backend.setBindAnswersList(GetParam());
    m_backend.bindOnlyTheFirstNextTime(2);
    const LoggedMessages logged;
    CustomAction edited = actions().actions().first();
    edited.name = QStringLiteral("Explain");
    actions().updateAction(edited);

    ASSERT_TRUE(waitUntil(commandsWindowShown, 10000));
    EXPECT_THAT(logged.texts("brimlark.hotkeys").join(QLatin1Char('\n')).toStdString(),
                testing::HasSubstr("Failed to bind global shortcuts: the desktop bound 2 of 3; "
                                   "not bound: Translate to English (Alt+Shift+T)"));
    m_backend.setBindAnswersList(true);
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("commands-for-unbound-shortcuts"));
}

INSTANTIATE_TEST_SUITE_P(AnswerWithAndWithoutTheList, PartlyBoundTest, testing::Bool());

TEST_F(WaylandGlobalShortcutsTest, ShortcutTheDesktopDropsLaterIsReported)
{
    const LoggedMessages logged;
    ASSERT_TRUE(m_backend.unbind(actions().actions().first().id));
    ASSERT_TRUE(waitUntil(commandsWindowShown, 10000));
    EXPECT_THAT(logged.texts("brimlark.hotkeys").join(QLatin1Char('\n')).toStdString(),
                testing::HasSubstr("the desktop bound 2 of 3; not bound: Explain Selected Text "
                                   "(Alt+Shift+E)"));
}

TEST_F(WaylandGlobalShortcutsTest, RestartedPortalGetsTheShortcutsAgain)
{
    const qsizetype sessionsBefore = m_backend.sessions().size();
    // A new portal takes the bus name over and the old one leaves; the new one serves the
    // tests after this one (and ends with the test session).
    ASSERT_TRUE(QProcess::startDetached(qEnvironmentVariable("BRIMLARK_TEST_PORTAL"),
                                        { QStringLiteral("--replace") }));

    ASSERT_TRUE(waitUntil([&] { return bindsSinceStart() == 2; }, 10000));
    EXPECT_GT(m_backend.sessions().size(), sessionsBefore);
    EXPECT_EQ(m_backend.lastBoundShortcuts().size(), actions().actions().size());

    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("Still here."))),
          StandInScript::send(StandInScript::doneEvent()) }));
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("again") },
        &exitCode);
    ASSERT_TRUE(m_backend.activate(actions().actions().first().id));
    EXPECT_TRUE(waitUntil([&] { return state().explanation() == QString("Still here."); }, 10000));
}

// The program as a user starts it, in a process of its own: every press runs the action, the
// first one after the start included.
TEST(WaylandGlobalShortcutsProgramTest, EveryPressRunsTheActionFromTheFirstOn)
{
    ChatStandIn standIn;
    ASSERT_TRUE(standIn.isRunning()) << qPrintable(standIn.errorString());
    ASSERT_TRUE(StandInSettings::writeSettingsFor(standIn));
    ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-shortcuts")));
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("vixen") },
        &exitCode);
    ASSERT_EQ(exitCode, 0);
    for (int i = 0; i < 2; ++i) {
        standIn.enqueue(StandInScript::stream(
            { StandInScript::send(StandInScript::contentEvent(QStringLiteral("A female fox."))),
              StandInScript::send(StandInScript::doneEvent()) }));
    }
    ShortcutsBackend backend;
    const qsizetype bindsBefore = backend.binds().size();

    ProgramProcess program;
    ASSERT_TRUE(program.isRunning());
    ASSERT_TRUE(waitUntil([&] { return backend.binds().size() == bindsBefore + 1; }, 10000));
    const QUuid explain = CustomAction::defaultActions().first().id;
    for (int presses = 1; presses <= 2; ++presses) {
        ASSERT_TRUE(backend.activate(explain));
        ASSERT_TRUE(standIn.waitForRequests(presses, 10s)) << presses;
    }
    EXPECT_TRUE(standIn.requests().first()["body"].toString().contains(QLatin1String("vixen")));
    EXPECT_FALSE(program.output().contains(QLatin1String("Failed to bind")))
        << qPrintable(program.output());
}

} // namespace
