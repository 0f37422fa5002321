// Hotkeys through the GlobalShortcuts portal on KDE's own parts, as a Plasma user has them: a
// headless KWin (which serves kglobalaccel itself), xdg-desktop-portal with KDE's backend, the
// program started as a fresh process, and the keys pressed through KWin's own input path.

#include "KWinFakeInput.h"
#include "ProgramProcess.h"
#include "support/ChatStandIn.h"
#include "x11/X11TestSupport.h"

#include "models/CustomAction.h"
#include "support/SyncKeychain.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QKeyCombination>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

using namespace std::chrono_literals;
using X11Test::run;
using X11Test::waitUntil;

namespace {

// The action to which KWin's shortcut service gives the key combination `key` (Qt's form).
QString kglobalaccelActionFor(int key)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
        QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("action"));
    message << key;
    // [component, action, and their names]
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
    return reply.arguments().value(0).toStringList().value(1);
}

int qtKey(Qt::Key key)
{
    return QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, key).toCombined();
}

class KdeGlobalShortcutsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(StandInSettings::writeSettingsFor(m_standIn));
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-test-kde")));
    }

    ChatStandIn m_standIn;
};

TEST_F(KdeGlobalShortcutsTest, KWinRunsTheActionAtEveryPressFromTheFirstOn)
{
    // The text a user selected in an application, which holds it as the primary selection.
    QLineEdit application(QStringLiteral("vixen"));
    application.show();
    ASSERT_TRUE(waitUntil([&] { return application.isActiveWindow(); }, 5000));
    application.selectAll();
    QGuiApplication::clipboard()->setText(application.selectedText(), QClipboard::Selection);
    EXPECT_TRUE(waitUntil(
        [] {
            return run(QStringLiteral("wl-paste"),
                       { QStringLiteral("--primary"), QStringLiteral("--no-newline") })
                == "vixen";
        },
        5000));
    for (int i = 0; i < 2; ++i) {
        m_standIn.enqueue(StandInScript::stream(
            { StandInScript::send(StandInScript::contentEvent(QStringLiteral("A female fox."))),
              StandInScript::send(StandInScript::doneEvent()) }));
    }
    ProgramProcess program;
    ASSERT_TRUE(program.isRunning());

    // KDE's backend gives each action its combination as the key in KWin's shortcut service.
    const QList<CustomAction> actions = CustomAction::defaultActions();
    const Qt::Key keys[] = { Qt::Key_E, Qt::Key_S, Qt::Key_T };
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString id = actions[i].id.toString(QUuid::WithoutBraces);
        EXPECT_TRUE(waitUntil([&] { return kglobalaccelActionFor(qtKey(keys[i])) == id; }, 10000))
            << qPrintable(actions[i].name);
    }

    KWinFakeInput keyboard;
    ASSERT_TRUE(keyboard.isReady());
    keyboard.pressChord({ KEY_LEFTALT, KEY_LEFTSHIFT, KEY_E });
    ASSERT_TRUE(m_standIn.waitForRequests(1, 10s));
    EXPECT_TRUE(m_standIn.requests().first()["body"].toString().contains(QLatin1String("vixen")));
    X11Test::pump(800);
    X11Test::saveScreenshot(QStringLiteral("kde-shortcut-answer"));

    keyboard.pressChord({ KEY_LEFTALT, KEY_LEFTSHIFT, KEY_E });
    EXPECT_TRUE(m_standIn.waitForRequests(2, 10s));
    EXPECT_FALSE(program.output().contains(QLatin1String("Failed to bind global shortcuts")))
        << qPrintable(program.output());
}

} // namespace
