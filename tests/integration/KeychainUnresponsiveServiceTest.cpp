// The key store against a Secret Service that never answers: every call costs a bounded time,
// and a run started through the program's own path never freezes the interface meanwhile.

#include "app/ActionRun.h"
#include "app/AppDelegate.h"
#include "network/OpenAIAPIService.h"
#include "platform/InputAccess.h"
#include "platform/PlatformServices.h"
#include "platform/null/NullPlatformServices.h"
#include "services/ClipboardManager.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/LoginItemService.h"
#include "services/OCRManager.h"
#include "services/SelectionSourceSetting.h"
#include "services/UpdateManager.h"
#include "services/keyring/KeychainManager.h"
#include "support/FakeEventMonitors.h"
#include "support/FakeHotkeyGrabs.h"
#include "support/InMemoryPreferencesStore.h"
#include "support/QtPrinters.h"
#include "support/SyncKeychain.h"
#include "views/about/AboutWindowController.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A session bus on which the Secret Service can be started but never comes up: the bus holds
// every call until its start timeout (a minute here), as with a hung keyring daemon.
class UnresponsiveSessionBus
{
public:
    UnresponsiveSessionBus()
    {
        const QString services = m_directory.filePath("services");
        QDir().mkpath(services);
        QFile service(services + "/org.freedesktop.secrets.service");
        service.open(QIODevice::WriteOnly);
        service.write("[D-BUS Service]\nName=org.freedesktop.secrets\nExec=/bin/sleep 90\n");
        service.close();
        QFile config(m_directory.filePath("bus.conf"));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="service_start_timeout">60000</limit>
</busconfig>
)")
                         .arg(m_directory.filePath("bus"), services)
                         .toUtf8());
        config.close();
        m_daemon.start("dbus-daemon",
                       { "--nofork", "--print-address=1", "--config-file=" + config.fileName() });
        if (m_daemon.waitForReadyRead(10000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~UnresponsiveSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    QString address() const { return m_address; }

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
};

// The session bus of every test here, set before anything in this process connects to one and
// kept until the last test has run: the keyring's client library ends the process when its bus
// goes away.
class UnresponsiveBusEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        s_bus = new UnresponsiveSessionBus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_bus->address().toUtf8());
    }
    void TearDown() override
    {
        delete s_bus;
        s_bus = nullptr;
    }

    static inline UnresponsiveSessionBus *s_bus = nullptr;
};

const testing::Environment *const unresponsiveBus =
    testing::AddGlobalTestEnvironment(new UnresponsiveBusEnvironment);

class KeychainWithUnresponsiveSecretService : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(UnresponsiveBusEnvironment::s_bus->address().isEmpty()); }
};

} // namespace

TEST_F(KeychainWithUnresponsiveSecretService, EachCallCostsAtMostItsTimeout)
{
    const KeychainManager keychain(QString::fromLatin1(KeychainManager::defaultService), 1s);
    QElapsedTimer elapsed;
    elapsed.start();
    const KeychainManager::APIKeyRead read = SyncKeychain::read(keychain);
    EXPECT_EQ(read.key, std::nullopt);
    EXPECT_EQ(read.cause, KeychainManager::Problem::noAnswer);
    // The save gives up after its delete found no answer instead of waiting twice.
    const KeychainManager::StoreResult saved = SyncKeychain::saveResult("sk-test", keychain);
    EXPECT_FALSE(saved.succeeded);
    EXPECT_EQ(saved.problem, KeychainManager::Problem::noAnswer);
    EXPECT_FALSE(SyncKeychain::remove(keychain));
    // Three waits of one second each, far from the bus's own minute.
    EXPECT_LT(elapsed.elapsed(), 3 * 1000 + 3000);
}

namespace {

// Trusted, as on an X11 display: the text pipeline runs instead of the accessibility alert.
class TrustedInputAccess : public InputAccess
{
public:
    bool isProcessTrusted() const override { return true; }
};

class NoLoginItem : public LoginItemService
{
public:
    Status status() const override { return Status::enabled; }
    std::optional<QString> registerLoginItem() override { return std::nullopt; }
    std::optional<QString> unregisterLoginItem() override { return std::nullopt; }
};

// Counts the turns of a 20 ms timer and the longest time between two: a call that blocked the
// main thread shows up as a long gap.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        m_sinceLastTick.start();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            m_longestGap = std::max(m_longestGap, m_sinceLastTick.restart());
            ++m_ticks;
        });
        m_timer.start(20);
    }
    qint64 longestGap() const { return std::max(m_longestGap, m_sinceLastTick.elapsed()); }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLastTick;
    qint64 m_longestGap = 0;
    int m_ticks = 0;
};

// The program's AppDelegate with the services a hotkey press reaches: the real hotkey manager
// (its grabs played by the test), key store, popup controller and run, on the null platform.
class ProgramPath : public KeychainWithUnresponsiveSecretService
{
protected:
    static constexpr std::chrono::milliseconds keyringTimeout = 2s;

    void SetUp() override
    {
        KeychainWithUnresponsiveSecretService::SetUp();
        if (HasFatalFailure())
            return;
        m_delegate.setupHotkey();
        m_hotkeys.startMonitoring();
    }

    void TearDown() override
    {
        m_hotkeys.stopMonitoring();
        m_popup.dismiss();
        QTest::qWait(50);
    }

    // Alt+Shift+E, as the user presses it in another application.
    void pressExplainHotkey()
    {
        const HotkeyCombo &hotkey = CustomAction::defaultExplainText.hotkey;
        ASSERT_TRUE(m_grabs.press({ InputEventType::keyDown, hotkey.keyCode, hotkey.modifiers }));
    }

    PopupState &state() { return m_popup.popupState(); }
    bool isPopupShown() { return m_popup.panel() && m_popup.panel()->isVisible(); }

    // Every text the popup shows, and its error.
    QString shownText()
    {
        QStringList texts { state().error().value_or(QString()) };
        if (m_popup.panel()) {
            for (const QLabel *label : m_popup.panel()->findChildren<QLabel *>())
                texts << label->text();
        }
        return texts.join('\n');
    }

    InMemoryPreferencesStore m_preferences;
    std::unique_ptr<PlatformServices> m_platform = createNullPlatformServices();
    TrustedInputAccess m_trust;
    FakeEventMonitors m_monitors;
    FakePointerPosition m_pointer;
    FakeHotkeyGrabs m_grabs;
    NoLoginItem m_loginItem;
    CustomActionManager m_actions { m_preferences };
    HotkeyManager m_hotkeys { m_actions, m_monitors, m_grabs };
    KeychainManager m_keychain { QString::fromLatin1(KeychainManager::defaultService),
                                 keyringTimeout };
    ClipboardManager m_clipboard { m_trust, m_platform->systemClipboard(),
                                   m_platform->syntheticKeyboard(),
                                   m_platform->frontApplication() };
    OpenAIAPIService m_chat { OpenAIEndpointConfiguration::fromPreferences(m_preferences),
                              m_keychain };
    ExplanationPopupController m_popup { m_monitors, m_pointer };
    LaunchAtLoginManager m_launchAtLogin { m_loginItem, m_preferences };
    UpdateManager m_updates { m_preferences, QStringLiteral("0.1.0"), {} };
    AboutWindowController m_about;
    ScreenCaptureManager m_screenCapture { m_platform->screenCapture() };
    OCRManager m_ocr { m_preferences };
    SelectionSourceSetting m_selectionSource { m_preferences };
    AppDelegate m_delegate { { m_actions, m_hotkeys, m_keychain, m_clipboard, m_chat, m_popup,
                               m_trust, m_launchAtLogin, m_updates, m_about, m_pointer,
                               m_screenCapture, m_ocr, m_platform->systemClipboard(),
                               m_selectionSource, m_platform->windowActivation() } };
};

} // namespace

TEST_F(ProgramPath, ThePopupShowsAtOnceAndClosingItCancelsTheRunBeforeTheKeyringAnswers)
{
    enum class Close { escape, closeButton };
    for (const Close close : { Close::escape, Close::closeButton }) {
        SCOPED_TRACE(close == Close::escape ? "Escape" : "close button");
        EventLoopWatch watch;
        QElapsedTimer sincePress;
        sincePress.start();
        pressExplainHotkey();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_delegate.currentStreamingTask(); }, 1000));
        const QPointer<ActionRun> run = m_delegate.currentStreamingTask();

        // Up in its loading state while the keyring has not answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return isPopupShown(); }, 1000));
        EXPECT_TRUE(state().isLoading());
        EXPECT_EQ(state().originalText(), QStringLiteral("Getting text..."));
        EXPECT_TRUE(run && run->isReadingKey());
        QTest::qWait(300);
        ASSERT_TRUE(run && run->isReadingKey());
        ASSERT_LT(sincePress.elapsed(), keyringTimeout.count()) << "the keyring answered already";

        if (close == Close::escape) {
            m_monitors.fireGlobal(keyDown(KeyCode::escape));
        } else {
            auto *button = m_popup.hostingView()->findChild<QAbstractButton *>("closeButton");
            ASSERT_NE(button, nullptr);
            button->click();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_popup.panel() && !run; }, 1000));
        EXPECT_EQ(m_delegate.currentStreamingTask(), nullptr);
        EXPECT_LT(sincePress.elapsed(), keyringTimeout.count()) << "closed only after the answer";

        // The read's end passes unseen: no popup opens again, nothing says a key is missing.
        QTest::qWait(int(keyringTimeout.count()) + 500);
        EXPECT_EQ(m_popup.panel(), nullptr);
        EXPECT_EQ(state().error(), std::nullopt);
        EXPECT_FALSE(shownText().contains("API key not configured"));
        // The event loop kept serving all along: the timer ran on time throughout.
        EXPECT_LT(watch.longestGap(), keyringTimeout.count() / 4);
        EXPECT_GT(watch.ticks(), int(keyringTimeout.count()) / 20 / 2);
    }
}

TEST_F(ProgramPath, ARunWhoseKeyringNeverAnswersSaysSoInItsPopup)
{
    EventLoopWatch watch;
    pressExplainHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isPopupShown(); }, 1000));
    EXPECT_TRUE(state().isLoading());

    ASSERT_TRUE(QTest::qWaitFor([&] { return state().error().has_value(); },
                                int(keyringTimeout.count()) * 3));
    EXPECT_TRUE(isPopupShown());
    EXPECT_FALSE(state().isLoading());
    EXPECT_TRUE(state().error()->startsWith("The system keyring did not answer within 2 seconds"))
        << state().error()->toStdString();
    EXPECT_FALSE(shownText().contains("API key not configured"));
    EXPECT_EQ(m_delegate.currentStreamingTask(), nullptr);
    EXPECT_LT(watch.longestGap(), keyringTimeout.count() / 4);
}
