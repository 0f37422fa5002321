// The program in this process in a headless sway session, against the HTTPS stand-in of the
// chat service and a real gnome-keyring; wl-copy and wl-paste, real Wayland clients, make and
// read the selections.

#include "support/ChatStandIn.h"
#include "support/StandInSettings.h"
#include "support/SyncKeychain.h"
#include "x11/X11TestSupport.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "models/BrimlarkError.h"
#include "platform/PlatformServices.h"
#include "platform/wayland/WaylandPipeReader.h"
#include "services/CustomActionManager.h"
#include "views/commands/ActionCommandsWindow.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"
#include "views/tray/TrayController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

using X11Test::run;
using X11Test::saveScreenshot;
using X11Test::waitUntil;

namespace {

const AppDelegate::LaunchDelays shortLaunchDelays { std::chrono::milliseconds(100),
                                                    std::chrono::milliseconds(100) };

const QString apiKey = QStringLiteral("sk-test-wayland");

QJsonObject streamOf(const QStringList &pieces)
{
    QJsonArray steps { StandInScript::send(StandInScript::roleEvent()) };
    for (const QString &piece : pieces) {
        steps << StandInScript::send(StandInScript::contentEvent(piece));
        steps << StandInScript::stall(0.05);
    }
    steps << StandInScript::send(StandInScript::doneEvent());
    return StandInScript::stream(steps);
}

// wl-copy serves its selection from a background process of its own until it is replaced.
void setSelection(const QStringList &options, const QString &text)
{
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), options + QStringList { QStringLiteral("--"), text }, &exitCode);
    ASSERT_EQ(exitCode, 0);
}

QByteArray selection(const QStringList &options)
{
    return run(QStringLiteral("wl-paste"),
               options + QStringList { QStringLiteral("--no-newline") });
}

// Where sway shows our floating windows, in output coordinates.
QList<QRect> floatingWindowRects()
{
    QList<QRect> rects;
    for (const QJsonObject &window : X11Test::swayFloatingWindows()) {
        const QJsonObject rect = window[QStringLiteral("rect")].toObject();
        rects << QRect(rect[QStringLiteral("x")].toInt(), rect[QStringLiteral("y")].toInt(),
                       rect[QStringLiteral("width")].toInt(),
                       rect[QStringLiteral("height")].toInt());
    }
    return rects;
}

class WaylandEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_standIn.isRunning()) << qPrintable(m_standIn.errorString());
        ASSERT_TRUE(StandInSettings::writeSettingsFor(
            m_standIn, isFirstLaunch() ? "" : "hasShownActionCommands = true\n"));
        ASSERT_TRUE(SyncKeychain::save(apiKey));

        m_app = std::make_unique<BrimlarkApp>();
        m_app->delegate().setLaunchDelays(shortLaunchDelays);
        m_app->launch();
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
    }

    virtual bool isFirstLaunch() const { return false; }

    PopupState &state() { return m_app->explanationPopupController().popupState(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }

    void runFirstTextAction()
    {
        for (const CustomAction &action : m_app->customActionManager().actions()) {
            if (action.inputType == CustomAction::InputType::textSelection) {
                m_app->delegate().triggerAction(action);
                return;
            }
        }
        FAIL() << "no text action";
    }

    ChatStandIn m_standIn;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(WaylandEndToEndTest, TheSessionPicksTheWaylandBackend)
{
    EXPECT_EQ(m_app->platform().backendName(), QStringLiteral("wayland"));
    // Forcing still wins; the X11 backend has no X display here and falls back.
    const struct
    {
        const char *forced;
        const char *expected;
    } cases[] = { { "null", "null" }, { "x11", "null" }, { "wayland", "wayland" } };
    for (const auto &[forced, expected] : cases) {
        qputenv("BRIMLARK_PLATFORM", forced);
        EXPECT_EQ(PlatformServices::create()->backendName(), QLatin1String(expected)) << forced;
    }
    qunsetenv("BRIMLARK_PLATFORM");
}

TEST_F(WaylandEndToEndTest, ActionOnAWaylandSelectionStreamsTheAnswerAndLeavesTheClipboard)
{
    const QString selected = QStringLiteral("Die Füchse springen über den Zaun");
    setSelection({}, QStringLiteral("the user's clipboard"));
    setSelection({ QStringLiteral("--primary") }, selected);
    const QString answer = QStringLiteral("**Foxes** jump over the fence.");
    m_standIn.enqueue(streamOf({ QStringLiteral("**Foxes** "), QStringLiteral("jump over "),
                                 QStringLiteral("the fence.") }));

    runFirstTextAction();

    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->isVisible(); }, 5000));
    ASSERT_TRUE(
        waitUntil([&] { return !state().isLoading() && state().explanation() == answer; }, 10000))
        << qPrintable(state().explanation().value_or(state().error().value_or("nothing")));
    EXPECT_EQ(state().originalText(), selected);
    const QJsonArray requests = m_standIn.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(
        requests.first().toObject().value(QStringLiteral("body")).toString().contains(selected));
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("wayland-answer"));
    // Floating above the user's windows, not tiled beside them, centred on the output.
    const QList<QRect> floating = floatingWindowRects();
    ASSERT_EQ(floating.size(), 1);
    EXPECT_LE((floating.first().center() - QPoint(640, 400)).manhattanLength(), 4)
        << floating.first().x() << "," << floating.first().y();

    EXPECT_EQ(selection({}), QByteArray("the user's clipboard"));
    EXPECT_EQ(selection({ QStringLiteral("--primary") }), selected.toUtf8());
}

// Whatever selectionSource says (copy by default), PRIMARY is what the compositor hands out, and
// the menu's switch says so rather than offer a choice that changes nothing.
TEST_F(WaylandEndToEndTest, TheMenuShowsTheSelectionAsAlwaysReadDirectly)
{
    const QAction *entry = X11Test::menuEntry(m_app->delegate().trayController()->menu(),
                                              QStringLiteral("Read Selection Directly"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_TRUE(entry->toolTip().contains(QStringLiteral("Wayland session")))
        << qPrintable(entry->toolTip());
}

TEST_F(WaylandEndToEndTest, NothingSelectedKeepsItsMessageAndAsksNothing)
{
    setSelection({}, QStringLiteral("the user's clipboard"));
    int exitCode = -1;
    run(QStringLiteral("wl-copy"), { QStringLiteral("--primary"), QStringLiteral("--clear") },
        &exitCode);

    runFirstTextAction();

    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }, 5000));
    EXPECT_EQ(*state().error(), BrimlarkError::noTextSelected().errorDescription());
    EXPECT_TRUE(m_standIn.requests().isEmpty());
    EXPECT_EQ(selection({}), QByteArray("the user's clipboard"));
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("wayland-nothing-selected"));
}

TEST_F(WaylandEndToEndTest, ASelectionTooLargeToReadSaysSoAndAsksNothing)
{
    setSelection({}, QStringLiteral("the user's clipboard"));
    // Too long for a command line: wl-copy reads it from its input.
    QProcess copy;
    copy.start(QStringLiteral("wl-copy"), { QStringLiteral("--primary") });
    ASSERT_TRUE(copy.waitForStarted());
    copy.write(QByteArray(WaylandPipeReader::maximumBytes + 1, 'x'));
    copy.closeWriteChannel();
    ASSERT_TRUE(copy.waitForFinished(10000));
    X11Test::pump(300);

    runFirstTextAction();

    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }, 10000));
    EXPECT_EQ(*state().error(), BrimlarkError::selectionTooLarge().errorDescription());
    EXPECT_TRUE(m_standIn.requests().isEmpty());
    EXPECT_EQ(selection({}), QByteArray("the user's clipboard"));
}

class WaylandFirstLaunchTest : public WaylandEndToEndTest
{
protected:
    bool isFirstLaunch() const override { return true; }

    static ActionCommandsWindow *shownCommandsWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<ActionCommandsWindow *>(widget);
            if (window && window->isVisible())
                return window;
        }
        return nullptr;
    }
};

TEST_F(WaylandFirstLaunchTest, LaunchExplainsOnceHowToBindEachActionsCommand)
{
    ASSERT_TRUE(waitUntil([] { return shownCommandsWindow() != nullptr; }, 5000));
    ActionCommandsWindow *window = shownCommandsWindow();
    const QList<QLineEdit *> fields =
        window->findChildren<QLineEdit *>(QStringLiteral("commandField"));
    ASSERT_EQ(fields.size(), m_app->customActionManager().actions().size());
    X11Test::pump(300);
    saveScreenshot(QStringLiteral("wayland-action-commands"));

    // The command copied is the one shown, and it runs the action in the running instance.
    QPushButton *copy = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!copy && button->text() == QLatin1String("Copy"))
            copy = button;
    }
    ASSERT_NE(copy, nullptr);
    copy->click();
    EXPECT_TRUE(waitUntil([&] { return selection({}) == fields.first()->text().toUtf8(); }, 3000))
        << selection({}).constData();
    EXPECT_TRUE(fields.first()->text().contains(QLatin1String(" --action ")));

    window->close();
    m_app->terminate();
    m_app = std::make_unique<BrimlarkApp>();
    m_app->delegate().setLaunchDelays(shortLaunchDelays);
    m_app->launch();
    // Well past the shortened delay of the commands window.
    X11Test::pump(600);
    EXPECT_EQ(shownCommandsWindow(), nullptr);
}

} // namespace
