#include "X11TestSupport.h"

#include "models/BrimlarkError.h"
#include "platform/EventMonitors.h"
#include "platform/FrontApplication.h"
#include "platform/InputAccess.h"
#include "platform/PlatformServices.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/SystemClipboard.h"
#include "services/ClipboardManager.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/settings/SettingsFile.h"
#include "support/ResourceGuard.h"
#include "utilities/FailureMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <atomic>
#include <poll.h>
#include <thread>

#include <gtest/gtest.h>

using X11Test::FrontApp;
using X11Test::xdotool;

namespace {

struct Outcome
{
    bool isDone = false;
    QString text;
    std::exception_ptr error;

    // The error's kind, or std::nullopt for success; CancelledError gives "cancelled".
    std::string errorName() const
    {
        if (!error)
            return "none";
        try {
            std::rethrow_exception(error);
        } catch (const BrimlarkError &caught) {
            switch (caught.kind()) {
            case BrimlarkError::Kind::noTextSelected:
                return "noTextSelected";
            case BrimlarkError::Kind::clipboardEmpty:
                return "clipboardEmpty";
            case BrimlarkError::Kind::accessibilityNotGranted:
                return "accessibilityNotGranted";
            case BrimlarkError::Kind::keysHeld:
                return "keysHeld";
            case BrimlarkError::Kind::clipboardTooLarge:
                return "clipboardTooLarge";
            case BrimlarkError::Kind::clipboardTooSlow:
                return "clipboardTooSlow";
            case BrimlarkError::Kind::copyOutOfReach:
                return "copyOutOfReach";
            case BrimlarkError::Kind::selectionTooLarge:
                return "selectionTooLarge";
            case BrimlarkError::Kind::selectionTooSlow:
                return "selectionTooSlow";
            default:
                return "other BrimlarkError";
            }
        } catch (const CancelledError &) {
            return "cancelled";
        } catch (...) {
            return "unknown";
        }
    }
};

// Owns a selection (CLIPBOARD or PRIMARY) on a connection of its own and hands its text over
// incrementally (INCR), but stops after the first chunk: an owner that hangs in the middle of a
// transfer.
class StallingSelectionOwner
{
public:
    explicit StallingSelectionOwner(const char *selection = "CLIPBOARD")
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_window = xcb_generate_id(m_connection);
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (const char *name : { selection, "TARGETS", "INCR", "UTF8_STRING" })
            m_atoms.push_back(atom(name));
        xcb_set_selection_owner(m_connection, m_window, this->selection(), XCB_CURRENT_TIME);
        // Owned before the capture asks for the clipboard.
        waitForServer();
        m_thread = std::thread([this] { serve(); });
    }

    ~StallingSelectionOwner()
    {
        m_isStopping = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }

    // Whether a requestor was told that the data comes incrementally.
    bool hasAnnouncedIncr() const { return m_hasAnnouncedIncr; }

private:
    xcb_atom_t selection() const { return m_atoms[0]; }
    xcb_atom_t targets() const { return m_atoms[1]; }
    xcb_atom_t incr() const { return m_atoms[2]; }
    xcb_atom_t utf8() const { return m_atoms[3]; }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // A round trip: everything sent before has been handled by the server.
    void waitForServer()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    void serve()
    {
        pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        while (!m_isStopping) {
            poll(&descriptor, 1, 50);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                handle(event);
                free(event);
            }
        }
    }

    void handle(xcb_generic_event_t *event)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            // The requestor deleted the INCR announcement: send one chunk, then nothing more.
            if (notify->state == XCB_PROPERTY_DELETE && !m_hasSentChunk && m_hasAnnouncedIncr) {
                m_hasSentChunk = true;
                const char chunk[] = "the first part of a long text";
                xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, notify->window,
                                    notify->atom, utf8(), 8, sizeof chunk - 1, chunk);
                xcb_flush(m_connection);
            }
            return;
        }
        if (type != XCB_SELECTION_REQUEST)
            return;
        const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
        if (request->target == targets()) {
            const xcb_atom_t offered[] = { targets(), utf8() };
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                request->property, XCB_ATOM_ATOM, 32, 2, offered);
        } else {
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request->requestor, XCB_CW_EVENT_MASK,
                                         &events);
            const uint32_t size = 1024 * 1024;
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                request->property, incr(), 32, 1, &size);
            m_hasAnnouncedIncr = true;
        }
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_NONE;
    std::vector<xcb_atom_t> m_atoms;
    std::atomic<bool> m_isStopping = false;
    std::atomic<bool> m_hasAnnouncedIncr = false;
    bool m_hasSentChunk = false;
    std::thread m_thread;
};

// Every key press the X server reports while it lives, whoever sent it (our own XTest keys too).
class KeyPressRecorder
{
public:
    explicit KeyPressRecorder(EventMonitors &monitors)
        : m_monitors(monitors)
        , m_token(monitors.addGlobalMonitor(InputEventMask::keyDown,
                                            [this](const InputEvent &) { ++m_presses; }))
    { }
    ~KeyPressRecorder()
    {
        if (m_token)
            m_monitors.removeMonitor(*m_token);
    }

    bool isRecording() const { return m_token.has_value(); }
    int presses() const { return m_presses; }

private:
    EventMonitors &m_monitors;
    int m_presses = 0;
    std::optional<MonitorToken> m_token;
};

class ClipboardCaptureX11Test : public testing::Test
{
protected:
    ClipboardCaptureX11Test()
        : m_platform(PlatformServices::create())
        , m_clipboard(m_platform->inputAccess(), m_platform->systemClipboard(),
                      m_platform->syntheticKeyboard(), m_platform->frontApplication())
    { }

    void startCapture(const CancellationToken &token = CancellationToken())
    {
        m_outcome = std::make_shared<Outcome>();
        m_clipboard.captureSelectedText(
            token, [outcome = m_outcome](const QString &text, std::exception_ptr error) {
                outcome->isDone = true;
                outcome->text = text;
                outcome->error = error;
            });
    }

    Outcome finishCapture()
    {
        EXPECT_TRUE(X11Test::waitUntil([this] { return m_outcome->isDone; }, 8000));
        return *m_outcome;
    }

    Outcome capture()
    {
        startCapture();
        return finishCapture();
    }

    std::unique_ptr<PlatformServices> m_platform;
    ClipboardManager m_clipboard;
    std::shared_ptr<Outcome> m_outcome;
};

TEST_F(ClipboardCaptureX11Test, CapturesTheSelectionWhileTheHotkeyIsStillHeld)
{
    ASSERT_EQ(m_platform->backendName(), QStringLiteral("x11"));
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("The quick brown fox"),
                     QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());

    // The real road: the hotkey fires while Alt and Shift are still down.
    QTemporaryDir folder;
    SettingsFile settings(folder.filePath(QStringLiteral("brimlark.conf")));
    CustomActionManager actions(settings);
    HotkeyManager hotkeys(actions, m_platform->eventMonitors(), m_platform->hotkeyGrabs());
    hotkeys.onActionHotkeyPressed = [this](QUuid id) {
        if (id == CustomAction::explainTextID)
            startCapture();
    };
    hotkeys.startMonitoring();

    xdotool({ QStringLiteral("keydown"), QStringLiteral("alt+shift") });
    xdotool({ QStringLiteral("key"), QStringLiteral("e") });
    ASSERT_TRUE(X11Test::waitUntil([this] { return m_outcome != nullptr; }));
    // Longer than the copy wait a capture would otherwise end after.
    X11Test::pump(300);
    EXPECT_FALSE(m_outcome->isDone) << "waits for the hotkey to be let go";
    xdotool({ QStringLiteral("keyup"), QStringLiteral("shift+alt") });
    const Outcome outcome = finishCapture();
    X11Test::saveScreenshot(QStringLiteral("capture-modifiers-held"));

    EXPECT_EQ(outcome.errorName(), "none");
    EXPECT_EQ(outcome.text, QStringLiteral("The quick brown fox"));
    // The field saw exactly Control+C: neither an edit nor a lost selection.
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty())
        << qPrintable(front.lines().join(QLatin1Char('|')));
    EXPECT_TRUE(X11Test::clipboardTargets().isEmpty()) << "an empty clipboard stays empty";
}

TEST_F(ClipboardCaptureX11Test, KeysHeldPastTheBoundAreNeverMixedWithTheCopy)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("held too long"),
                     QStringLiteral("--select"), QStringLiteral("--clipboard-text"),
                     QStringLiteral("kept") });
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();
    xdotool({ QStringLiteral("keydown"), QStringLiteral("alt+shift") });
    const Outcome outcome = capture();
    EXPECT_TRUE(m_platform->syntheticKeyboard().isAnyKeyHeld()) << "the user's keys stay down";
    xdotool({ QStringLiteral("keyup"), QStringLiteral("shift+alt") });
    EXPECT_EQ(outcome.errorName(), "keysHeld");
    EXPECT_EQ(X11Test::clipboardTargets(), before);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
}

TEST_F(ClipboardCaptureX11Test, TheCopyShortcutNeverCombinesWithTheUsersKeys)
{
    constexpr quint16 cKey = 8;
    FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("keep me"), QStringLiteral("--select") });
    SyntheticKeyboard &keyboard = m_platform->syntheticKeyboard();

    xdotool({ QStringLiteral("keydown"), QStringLiteral("shift") });
    EXPECT_FALSE(keyboard.pressKeyAlone(cKey, ModifierFlag::control)) << "Shift is held";
    xdotool({ QStringLiteral("keyup"), QStringLiteral("shift") });
    EXPECT_FALSE(keyboard.isAnyKeyHeld()) << "nothing was pressed";

    // Keys typed while Control+C is down: with Control they would cut and replace the selection.
    ASSERT_TRUE(keyboard.pressKeyAlone(cKey, ModifierFlag::control));
    xdotool({ QStringLiteral("key"), QStringLiteral("x") });
    xdotool({ QStringLiteral("type"), QStringLiteral("typed") });
    keyboard.releaseKey(cKey, ModifierFlag::control);
    X11Test::pump(300);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty())
        << qPrintable(front.lines().join(QLatin1Char('|')));
    EXPECT_EQ(X11Test::run(QStringLiteral("xclip"),
                           { QStringLiteral("-o"), QStringLiteral("-selection"),
                             QStringLiteral("clipboard") }),
              QByteArray("keep me"));

    // Afterwards keys reach the application again.
    xdotool({ QStringLiteral("type"), QStringLiteral("z") });
    EXPECT_TRUE(X11Test::waitUntil([&] { return front.text() == QLatin1String("z"); }))
        << qPrintable(front.text());
    X11Test::saveScreenshot(QStringLiteral("capture-keys-kept-apart"));
}

TEST_F(ClipboardCaptureX11Test, NothingSelectedLeavesTheClipboardAsItWas)
{
    // xclip owns the clipboard, as any other program would.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                { QStringLiteral("-selection"), QStringLiteral("clipboard"),
                  QStringLiteral("-loops"), QStringLiteral("0"), QStringLiteral("-quiet") });
    xclip.write("previous contents");
    xclip.closeWriteChannel();
    ASSERT_TRUE(X11Test::waitUntil([] { return !X11Test::clipboardTargets().isEmpty(); }));
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();

    FrontApp front({ QStringLiteral("--text"), QStringLiteral("nothing is selected here") });
    const Outcome outcome = capture();
    EXPECT_EQ(outcome.errorName(), "noTextSelected");
    EXPECT_EQ(X11Test::clipboardTargets(), before);
    EXPECT_EQ(xclip.state(), QProcess::Running) << "xclip still owns it";
    xclip.kill();
    xclip.waitForFinished();
}

// A clipboard larger than can be saved and put back: no copy is made, since it would replace
// contents that could not be restored whole.
TEST_F(ClipboardCaptureX11Test, AClipboardTooLargeToSaveIsLeftAloneAndNamed)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("large"));
    {
        QFile large(path);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(SystemClipboard::maxContentsBytes + 1024 * 1024));
    }
    // xclip serves it through INCR.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                { QStringLiteral("-selection"), QStringLiteral("clipboard"),
                  QStringLiteral("-loops"), QStringLiteral("0"), QStringLiteral("-quiet"),
                  QStringLiteral("-t"), QStringLiteral("text/plain"), path });
    ASSERT_TRUE(X11Test::waitUntil([] {
        return X11Test::run(QStringLiteral("xclip"),
                            { QStringLiteral("-selection"), QStringLiteral("clipboard"),
                              QStringLiteral("-o"), QStringLiteral("-t"),
                              QStringLiteral("TARGETS") })
            .contains("text/plain");
    }));

    FrontApp front({ QStringLiteral("--text"), QStringLiteral("selected words"),
                     QStringLiteral("--select"), QStringLiteral("--log-keys") });
    Outcome outcome;
    {
        const ResourceGuard guard("saving a clipboard past the bound", std::chrono::seconds(60),
                                  SystemClipboard::maxContentsBytes / (1024 * 1024) + 128);
        outcome = capture();
    }
    EXPECT_EQ(outcome.errorName(), "clipboardTooLarge");
    EXPECT_TRUE(failureMessage(outcome.error)
                    .startsWith("The clipboard holds more than Brimlark can save and restore "
                                "(64 MiB), so it did not copy the selection"));
    QTest::qWait(300);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("key:")).isEmpty()) << "no keystroke sent";
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
    EXPECT_EQ(xclip.state(), QProcess::Running) << "xclip still owns the clipboard";
    xclip.kill();
    xclip.waitForFinished();
}

TEST_F(ClipboardCaptureX11Test, AnOwnerThatStallsInTheMiddleIsLeftAloneAndNamed)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("selected words"),
                     QStringLiteral("--select"), QStringLiteral("--log-keys") });
    ASSERT_TRUE(front.isReady());
    const StallingSelectionOwner owner;

    Outcome outcome;
    {
        const ResourceGuard guard("saving from a stalling owner", std::chrono::seconds(30), 64);
        outcome = capture();
    }
    EXPECT_TRUE(owner.hasAnnouncedIncr());
    EXPECT_EQ(outcome.errorName(), "clipboardTooSlow");
    QTest::qWait(300);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("key:")).isEmpty()) << "no keystroke sent";
}

TEST_F(ClipboardCaptureX11Test, EveryTargetIsPutBackByteForByte)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("selected words"),
                     QStringLiteral("--select"), QStringLiteral("--clipboard-html"),
                     QStringLiteral("<b>bold</b> text"), QStringLiteral("--clipboard-text"),
                     QStringLiteral("bold text") });
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();
    ASSERT_EQ(before.value(QStringLiteral("text/html")), QByteArray("<b>bold</b> text"));
    ASSERT_EQ(before.value(QStringLiteral("text/plain")), QByteArray("bold text"));

    const Outcome outcome = capture();
    EXPECT_EQ(outcome.errorName(), "none");
    EXPECT_EQ(outcome.text, QStringLiteral("selected words"));
    const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(after, before);

    // A second capture reads the clipboard it restored itself.
    EXPECT_EQ(capture().text, QStringLiteral("selected words"));
    EXPECT_EQ(X11Test::clipboardTargets(), before);
}

TEST_F(ClipboardCaptureX11Test, ACancelledCaptureEndsOnlyOnceRestored)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("cancel me"),
                     QStringLiteral("--select"), QStringLiteral("--clipboard-text"),
                     QStringLiteral("kept") });
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();
    const CancellationToken token;
    startCapture(token);
    // During the wait after the copy.
    ASSERT_TRUE(X11Test::waitUntil(
        [this] { return m_platform->systemClipboard().changeCount() > 0 || m_outcome->isDone; }));
    token.cancel();
    const Outcome outcome = finishCapture();
    EXPECT_EQ(outcome.errorName(), "cancelled");
    EXPECT_EQ(X11Test::clipboardTargets(), before);
    EXPECT_FALSE(m_platform->syntheticKeyboard().isAnyKeyHeld());
}

// Waits until the front application has copied, and long enough for a second copy (of a
// second copy shortcut) to land too and be covered.
void waitForCopies(FrontApp &front)
{
    EXPECT_TRUE(
        X11Test::waitUntil([&] { return front.lines().contains(QStringLiteral("copied")); }, 8000))
        << qPrintable(front.lines().join(QLatin1Char('|')));
    X11Test::pump(500);
}

class CancelledThenNextCaptureTest : public ClipboardCaptureX11Test,
                                     public testing::WithParamInterface<int>
{
};

// The next capture, asked for right after the cancel, saves the clipboard only once the
// cancelled one has put it back, whatever step that one was in; the copy the cancelled one
// asked for lands while the next one runs, or after it, and is covered too.
TEST_P(CancelledThenNextCaptureTest, SavesTheRestoredClipboard)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("cancel me"),
                     QStringLiteral("--select"), QStringLiteral("--clipboard-html"),
                     QStringLiteral("<i>kept</i>"), QStringLiteral("--clipboard-text"),
                     QStringLiteral("kept"), QStringLiteral("--copy-delay"),
                     QStringLiteral("250") });
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();
    ASSERT_TRUE(before.contains(QStringLiteral("text/html")));
    const CancellationToken token;
    startCapture(token);
    const std::shared_ptr<Outcome> cancelled = m_outcome;
    X11Test::pump(GetParam());
    token.cancel();
    const Outcome next = capture();
    EXPECT_TRUE(cancelled->isDone);
    EXPECT_EQ(cancelled->errorName(), "cancelled");
    EXPECT_EQ(next.errorName(), "none");
    EXPECT_EQ(next.text, QStringLiteral("cancel me"));
    waitForCopies(front);
    EXPECT_EQ(X11Test::clipboardTargets(), before);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
}

// Before the copy shortcut, while it is held, and while its copy is awaited.
INSTANTIATE_TEST_SUITE_P(CancelDelays, CancelledThenNextCaptureTest,
                         testing::Values(0, 20, 100, 200));

struct SlowCopyCase
{
    int copyDelay;
    std::string errorName;
};

class SlowCopyTest : public ClipboardCaptureX11Test,
                     public testing::WithParamInterface<SlowCopyCase>
{
};

// The capture waits for the copy as long as copyTimeout; a copy later than that still never
// keeps the user's clipboard from them.
TEST_P(SlowCopyTest, TheUsersClipboardComesBackTargetByTarget)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("busy page"),
                     QStringLiteral("--select"), QStringLiteral("--clipboard-html"),
                     QStringLiteral("<b>mine</b>"), QStringLiteral("--clipboard-text"),
                     QStringLiteral("mine"), QStringLiteral("--copy-delay"),
                     QString::number(GetParam().copyDelay) });
    const QMap<QString, QByteArray> before = X11Test::clipboardTargets();
    ASSERT_TRUE(before.contains(QStringLiteral("text/html")));
    const Outcome outcome = capture();
    EXPECT_EQ(outcome.errorName(), GetParam().errorName);
    EXPECT_EQ(outcome.text, outcome.error ? QString() : QStringLiteral("busy page"));
    waitForCopies(front);
    EXPECT_EQ(X11Test::clipboardTargets(), before);
}

INSTANTIATE_TEST_SUITE_P(CopyDelays, SlowCopyTest,
                         testing::Values(SlowCopyCase { 0, "none" }, SlowCopyCase { 400, "none" },
                                         SlowCopyCase { 1500, "noTextSelected" }));

// The clipboard changes while the user still holds the hotkey, before the copy shortcut: what
// it holds then is no copy of the selection (here there is none), and it is what stays.
TEST_F(ClipboardCaptureX11Test, AClipboardThatChangedBeforeTheCopyKeyIsNeverRead)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("nothing selected"),
                     QStringLiteral("--clipboard-text"), QStringLiteral("older") });
    xdotool({ QStringLiteral("keydown"), QStringLiteral("alt+shift") });
    const std::shared_ptr<void> letGo(nullptr, [](void *) {
        xdotool({ QStringLiteral("keyup"), QStringLiteral("shift+alt") });
    });
    startCapture();
    X11Test::pump(100);
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                { QStringLiteral("-selection"), QStringLiteral("clipboard"),
                  QStringLiteral("-loops"), QStringLiteral("0"), QStringLiteral("-quiet") });
    xclip.write("a password");
    xclip.closeWriteChannel();
    ASSERT_TRUE(X11Test::waitUntil([] {
        return X11Test::clipboardTargets().value(QStringLiteral("UTF8_STRING")) == "a password";
    }));
    const QMap<QString, QByteArray> replaced = X11Test::clipboardTargets();
    xdotool({ QStringLiteral("keyup"), QStringLiteral("shift+alt") });
    const Outcome outcome = finishCapture();
    EXPECT_EQ(outcome.errorName(), "noTextSelected");
    EXPECT_EQ(outcome.text, QString());
    EXPECT_EQ(X11Test::clipboardTargets(), replaced);
    xclip.kill();
    xclip.waitForFinished();
}

TEST_F(ClipboardCaptureX11Test, TerminalsGetControlShiftC)
{
    // The front application under a terminal's WM_CLASS, acting like one.
    FrontApp front({ QStringLiteral("-name"), QStringLiteral("kitty"), QStringLiteral("--terminal"),
                     QStringLiteral("--text"), QStringLiteral("ls -l"),
                     QStringLiteral("--select") });
    const Outcome outcome = capture();
    EXPECT_EQ(outcome.errorName(), "none");
    EXPECT_EQ(outcome.text, QStringLiteral("ls -l"));
    EXPECT_FALSE(front.lines().contains(QStringLiteral("interrupt")));
}

class XtermCaptureTest : public ClipboardCaptureX11Test, public testing::WithParamInterface<bool>
{
};

TEST_P(XtermCaptureTest, CapturesTheSelectionWithoutInterruptingTheProgram)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("sh.pid"));
    QStringList arguments = { QStringLiteral("-geometry"), QStringLiteral("60x8+40+40") };
    if (GetParam()) {
        arguments << QStringLiteral("-xrm")
                  << QStringLiteral("XTerm*VT100.translations: #override Shift Ctrl <Key>C: "
                                    "copy-selection(CLIPBOARD)");
    }
    arguments << QStringLiteral("-e") << QStringLiteral("sh") << QStringLiteral("-c")
              << QStringLiteral("echo $$ > '%1'; echo brimlarkword; sleep 60").arg(pidFile);
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"), arguments);
    ASSERT_TRUE(X11Test::waitUntil([&] { return QFile::exists(pidFile); }, 10000));
    X11Test::pump(500);
    const QByteArray window =
        X11Test::run(QStringLiteral("xdotool"),
                     { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--class"), QStringLiteral("xterm") })
            .trimmed();
    ASSERT_FALSE(window.isEmpty());
    // Double-click the word on the first line (the font is 6x13 "fixed").
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
              QStringLiteral("20"), QStringLiteral("8") });
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    X11Test::pump(300);

    const Outcome outcome = capture();
    X11Test::pump(500);
    X11Test::saveScreenshot(GetParam() ? QStringLiteral("capture-xterm-clipboard-translation")
                                       : QStringLiteral("capture-xterm-stock"));
    EXPECT_EQ(outcome.errorName(), "none");
    EXPECT_EQ(outcome.text, QStringLiteral("brimlarkword"));

    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QString shell = QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed());
    EXPECT_TRUE(QDir(shell).exists()) << "the shell and its sleep were interrupted";
    EXPECT_EQ(xterm.state(), QProcess::Running);
    xterm.kill();
    xterm.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(StockAndWithCopyTranslation, XtermCaptureTest, testing::Bool());

// Real applications in front, with the user's clipboard (several targets) held by another
// program, as it mostly is: each capture gets the selection and leaves every target as it was.
class RealApplicationCaptureTest : public ClipboardCaptureX11Test
{
protected:
    void SetUp() override
    {
        m_owner = std::make_unique<FrontApp>(QStringList {
            QStringLiteral("--clipboard-html"), QStringLiteral("<b>the user's</b> clipboard"),
            QStringLiteral("--clipboard-text"), QStringLiteral("the user's clipboard") });
        ASSERT_TRUE(m_owner->isReady());
        m_before = X11Test::clipboardTargets();
        ASSERT_TRUE(m_before.contains(QStringLiteral("text/html")));
        ASSERT_TRUE(m_folder.isValid());
    }

    // Captures, and checks the text and that the clipboard is target by target as before.
    void expectCaptured(const QString &text, const QString &screenshot)
    {
        const Outcome outcome = capture();
        X11Test::saveScreenshot(screenshot);
        EXPECT_EQ(outcome.errorName(), "none");
        EXPECT_EQ(outcome.text, text);
        const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
        EXPECT_EQ(after.keys(), m_before.keys());
        EXPECT_EQ(after, m_before);
    }

    std::unique_ptr<FrontApp> m_owner;
    QMap<QString, QByteArray> m_before;
    QTemporaryDir m_folder;
};

class ChromiumCaptureTest : public RealApplicationCaptureTest,
                            public testing::WithParamInterface<int>
{
};

// A page whose copy handler keeps the browser busy copies long after the copy shortcut.
TEST_P(ChromiumCaptureTest, WaitsForTheCopyOfABusyPage)
{
    const QString page = m_folder.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>loading</title>
<style>body { font: 24px sans-serif; margin: 40px; }</style></head>
<body><p id="text">A heavy web page</p><script>
const delay = Number(location.hash.slice(1));
document.addEventListener('copy', () => { const end = Date.now() + delay; while (Date.now() < end) {} });
getSelection().selectAllChildren(document.getElementById('text'));
document.title = 'ready';
</script></body></html>)");
    }
    X11Test::DesktopApp chromium(
        QStringLiteral("chromium"),
        X11Test::chromiumAppArguments(QStringLiteral("file://%1#%2").arg(page).arg(GetParam()),
                                      m_folder.filePath("profile")));
    ASSERT_TRUE(X11Test::waitUntil(
        [] { return !X11Test::visibleWindowsNamed(QStringLiteral("^ready$")).isEmpty(); }, 30000));
    ASSERT_TRUE(chromium.waitForFocus(QStringLiteral("Chromium")));
    expectCaptured(QStringLiteral("A heavy web page"),
                   QStringLiteral("capture-chromium-%1ms").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(CopyHandlerTimes, ChromiumCaptureTest, testing::Values(0, 400));

TEST_F(RealApplicationCaptureTest, GtkEditor)
{
    const QString notes = m_folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Notes from the GTK editor\nand a second line");
    }
    X11Test::DesktopApp mousepad(QStringLiteral("mousepad"), { notes });
    ASSERT_TRUE(mousepad.waitForFocus(QStringLiteral("Mousepad")));
    X11Test::pump(300);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    X11Test::pump(200);
    expectCaptured(QStringLiteral("Notes from the GTK editor\nand a second line"),
                   QStringLiteral("capture-mousepad"));
}

// Control+Shift+C, so the shell in it is not interrupted.
TEST_F(RealApplicationCaptureTest, VteTerminal)
{
    const QString pidFile = m_folder.filePath(QStringLiteral("sh.pid"));
    X11Test::DesktopApp terminal(
        QStringLiteral("lxterminal"),
        { QStringLiteral("--no-remote"), QStringLiteral("--geometry=60x8"), QStringLiteral("-e"),
          QStringLiteral("sh -c 'echo $$ > %1; echo brimlarkword; sleep 60'").arg(pidFile) });
    ASSERT_TRUE(terminal.waitForFocus(QStringLiteral("Lxterminal")));
    ASSERT_TRUE(X11Test::waitUntil([&] { return QFile::exists(pidFile); }, 10000));
    X11Test::pump(300);
    // Double-click the word on the first line, below the menu bar.
    const QString window = QString::fromLatin1(
        X11Test::run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).trimmed());
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("30"),
              QStringLiteral("36") });
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    X11Test::pump(300);
    expectCaptured(QStringLiteral("brimlarkword"), QStringLiteral("capture-lxterminal"));
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QDir(QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed())).exists())
        << "the shell was interrupted";
}

// With selectionSource = primary the capture reads the highlighted text itself: no key goes to
// anyone, and the clipboard (held by another program, in several targets) keeps its owner and
// every target. Each real application here sets PRIMARY whenever the user selects, by keyboard
// or mouse; the cases where it does not are named.
class PrimaryRealApplicationTest : public RealApplicationCaptureTest
{
protected:
    void SetUp() override
    {
        RealApplicationCaptureTest::SetUp();
        if (HasFatalFailure())
            return;
        X11Test::clearSelection("PRIMARY");
        m_clipboardOwner = X11Test::selectionOwner("CLIPBOARD");
        ASSERT_NE(m_clipboardOwner, 0u);
        m_clipboard.setSelectionSource(SelectionSourceSetting::Source::primary);
    }

    Outcome readDirectly(const QString &screenshot)
    {
        KeyPressRecorder keys(m_platform->eventMonitors());
        EXPECT_TRUE(keys.isRecording());
        const Outcome outcome = capture();
        // Long enough for a key sent, or a copy of the application's, to have come through.
        X11Test::pump(300);
        X11Test::saveScreenshot(screenshot);
        EXPECT_EQ(keys.presses(), 0) << "a key went out";
        EXPECT_EQ(X11Test::selectionOwner("CLIPBOARD"), m_clipboardOwner)
            << "the clipboard was replaced";
        const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
        EXPECT_EQ(after.keys(), m_before.keys());
        EXPECT_EQ(after, m_before);
        return outcome;
    }

    void expectReadDirectly(const QString &text, const QString &screenshot)
    {
        const Outcome outcome = readDirectly(screenshot);
        EXPECT_EQ(outcome.errorName(), "none");
        EXPECT_EQ(outcome.text, text);
    }

    void expectNothingSelected(const QString &screenshot)
    {
        const Outcome outcome = readDirectly(screenshot);
        EXPECT_EQ(outcome.errorName(), "noTextSelected");
        EXPECT_EQ(outcome.text, QString());
    }

    static bool waitForPrimaryOwner(bool isOwned)
    {
        return X11Test::waitUntil(
            [isOwned] { return (X11Test::selectionOwner("PRIMARY") != 0) == isOwned; });
    }

    quint32 m_clipboardOwner = 0;
};

// Keyboard and mouse selections are in PRIMARY; a selection made by the page's own script is not.
TEST_F(PrimaryRealApplicationTest, Chromium)
{
    const QString page = m_folder.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>loading</title>
<style>body { margin: 0 } p { font: 48px sans-serif; line-height: 240px; margin: 0 }</style>
</head><body><p id="text">Directly highlighted words</p><script>
getSelection().selectAllChildren(document.getElementById('text'));
document.title = 'ready';
</script></body></html>)");
    }
    X11Test::DesktopApp chromium(QStringLiteral("chromium"),
                                 X11Test::chromiumAppArguments(QStringLiteral("file://") + page,
                                                               m_folder.filePath("profile")));
    ASSERT_TRUE(X11Test::waitUntil(
        [] { return !X11Test::visibleWindowsNamed(QStringLiteral("^ready$")).isEmpty(); }, 30000));
    ASSERT_TRUE(chromium.waitForFocus(QStringLiteral("Chromium")));
    X11Test::pump(500);
    expectNothingSelected(QStringLiteral("primary-chromium-script-selection"));

    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    ASSERT_TRUE(waitForPrimaryOwner(true));
    expectReadDirectly(QStringLiteral("Directly highlighted words"),
                       QStringLiteral("primary-chromium-select-all"));

    const QString window = QString::fromLatin1(
        X11Test::run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).trimmed());
    // Within the line box of the first word, whether or not a bar sits above the page.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("60"),
              QStringLiteral("150") });
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    ASSERT_TRUE(X11Test::waitUntil([] {
        return X11Test::run(QStringLiteral("xclip"),
                            { QStringLiteral("-o"), QStringLiteral("-selection"),
                              QStringLiteral("primary") })
            == "Directly";
    }));
    expectReadDirectly(QStringLiteral("Directly"), QStringLiteral("primary-chromium-word"));
}

// GTK sets PRIMARY for every selection and gives it up when the selection goes.
TEST_F(PrimaryRealApplicationTest, GtkEditor)
{
    const QString notes = m_folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Notes from the GTK editor\nand a second line");
    }
    X11Test::DesktopApp mousepad(QStringLiteral("mousepad"), { notes });
    ASSERT_TRUE(mousepad.waitForFocus(QStringLiteral("Mousepad")));
    X11Test::pump(300);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    ASSERT_TRUE(waitForPrimaryOwner(true));
    expectReadDirectly(QStringLiteral("Notes from the GTK editor\nand a second line"),
                       QStringLiteral("primary-mousepad"));

    xdotool({ QStringLiteral("key"), QStringLiteral("Right") });
    ASSERT_TRUE(waitForPrimaryOwner(false));
    expectNothingSelected(QStringLiteral("primary-mousepad-deselected"));
}

// A terminal has no copy shortcut to fear here: nothing is sent, so the shell runs on.
TEST_F(PrimaryRealApplicationTest, VteTerminal)
{
    const QString pidFile = m_folder.filePath(QStringLiteral("sh.pid"));
    X11Test::DesktopApp terminal(
        QStringLiteral("lxterminal"),
        { QStringLiteral("--no-remote"), QStringLiteral("--geometry=60x8"), QStringLiteral("-e"),
          QStringLiteral("sh -c 'echo $$ > %1; echo brimlarkword; sleep 60'").arg(pidFile) });
    ASSERT_TRUE(terminal.waitForFocus(QStringLiteral("Lxterminal")));
    ASSERT_TRUE(X11Test::waitUntil([&] { return QFile::exists(pidFile); }, 10000));
    X11Test::pump(300);
    const QString window = QString::fromLatin1(
        X11Test::run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).trimmed());
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("30"),
              QStringLiteral("36") });
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    ASSERT_TRUE(waitForPrimaryOwner(true));
    expectReadDirectly(QStringLiteral("brimlarkword"), QStringLiteral("primary-lxterminal"));
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QDir(QStringLiteral("/proc/") + QString::fromLatin1(pid.readAll().trimmed())).exists())
        << "the shell was interrupted";
}

TEST_F(PrimaryRealApplicationTest, Xterm)
{
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"),
                { QStringLiteral("-geometry"), QStringLiteral("60x8+40+40"), QStringLiteral("-e"),
                  QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("echo brimlarkword; sleep 60") });
    const auto xtermWindow = [] {
        return X11Test::run(QStringLiteral("xdotool"),
                            { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--class"), QStringLiteral("xterm") })
            .trimmed();
    };
    ASSERT_TRUE(X11Test::waitUntil([&] { return !xtermWindow().isEmpty(); }, 10000));
    X11Test::pump(500);
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
              QString::fromLatin1(xtermWindow()), QStringLiteral("20"), QStringLiteral("8") });
    xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
    ASSERT_TRUE(waitForPrimaryOwner(true));
    expectReadDirectly(QStringLiteral("brimlarkword"), QStringLiteral("primary-xterm"));
    EXPECT_EQ(xterm.state(), QProcess::Running);
    xterm.kill();
    xterm.waitForFinished();
}

// Qt sets PRIMARY when the user selects, by keyboard or mouse, not when the program selects.
TEST_F(PrimaryRealApplicationTest, QtField)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("Highlighted in a Qt field"),
                     QStringLiteral("--select"), QStringLiteral("--log-keys"),
                     QStringLiteral("--at"), QStringLiteral("200,420") });
    ASSERT_TRUE(front.isReady());
    X11Test::pump(200);
    expectNothingSelected(QStringLiteral("primary-qt-program-selection"));

    {
        KeyPressRecorder keys(m_platform->eventMonitors());
        xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
        ASSERT_TRUE(waitForPrimaryOwner(true));
        EXPECT_TRUE(X11Test::waitUntil([&] { return keys.presses() == 2; }))
            << "the recorder sees every key press: " << keys.presses();
    }
    const qsizetype keysSeen = front.lines().filter(QStringLiteral("key:")).size();
    expectReadDirectly(QStringLiteral("Highlighted in a Qt field"), QStringLiteral("primary-qt"));
    EXPECT_EQ(front.lines().filter(QStringLiteral("key:")).size(), keysSeen)
        << qPrintable(front.lines().join(QLatin1Char('|')));
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
}

// The highlighted text is read within the clipboard's bounds: larger or slower text is never
// sent cut short, and nothing is touched meanwhile.
class PrimaryBoundsTest : public ClipboardCaptureX11Test
{
protected:
    void SetUp() override
    {
        m_clipboard.setSelectionSource(SelectionSourceSetting::Source::primary);
    }
};

TEST_F(PrimaryBoundsTest, TextLargerThanTheBoundIsNamedAndNotSent)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("large"));
    {
        QFile large(path);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(SystemClipboard::maxContentsBytes + 1024 * 1024));
    }
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                { QStringLiteral("-selection"), QStringLiteral("primary"), QStringLiteral("-loops"),
                  QStringLiteral("0"), QStringLiteral("-quiet"), path });
    ASSERT_TRUE(X11Test::waitUntil([] { return X11Test::selectionOwner("PRIMARY") != 0; }));
    Outcome outcome;
    {
        const ResourceGuard guard("reading a PRIMARY past the bound", std::chrono::seconds(60),
                                  SystemClipboard::maxContentsBytes / (1024 * 1024) + 128);
        outcome = capture();
    }
    EXPECT_EQ(outcome.errorName(), "selectionTooLarge");
    EXPECT_EQ(outcome.text, QString());
    EXPECT_EQ(xclip.state(), QProcess::Running) << "xclip still owns PRIMARY";
    xclip.kill();
    xclip.waitForFinished();
}

TEST_F(PrimaryBoundsTest, AnOwnerThatStallsIsNamedAndNothingIsSent)
{
    const StallingSelectionOwner owner("PRIMARY");
    const Outcome outcome = capture();
    EXPECT_TRUE(owner.hasAnnouncedIncr());
    EXPECT_EQ(outcome.errorName(), "selectionTooSlow");
    EXPECT_EQ(outcome.text, QString());
}

// The X11 backend on Xwayland, in a Wayland session, where the user highlighted a word in a
// Wayland window while the clipboard held something else: nothing is sent, whether or not the
// compositor hands its clipboard over to X11 meanwhile (it does when an X11 window, such as our
// popup, takes the focus).
class XwaylandCaptureTest : public ClipboardCaptureX11Test, public testing::WithParamInterface<bool>
{
};

TEST_P(XwaylandCaptureTest, TextInAWaylandWindowIsNeverTakenFromTheClipboard)
{
    ASSERT_EQ(m_platform->backendName(), QStringLiteral("x11"));
    EXPECT_FALSE(m_platform->frontApplication().reachesEveryWindow());
    QWidget x11Window;
    x11Window.setWindowTitle(QStringLiteral("An X11 window"));
    x11Window.resize(300, 120);
    x11Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&x11Window));
    int exitCode = -1;
    X11Test::run(QStringLiteral("wl-copy"), { QStringLiteral("a password") }, &exitCode);
    ASSERT_EQ(exitCode, 0);
    QProcessEnvironment wayland = QProcessEnvironment::systemEnvironment();
    wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("highlighted word"),
                     QStringLiteral("--select") },
                   wayland);
    ASSERT_TRUE(front.isReady());

    startCapture();
    if (GetParam()) {
        X11Test::run(QStringLiteral("swaymsg"),
                     { QStringLiteral("[title=\"An X11 window\"]"), QStringLiteral("focus") });
    }
    const Outcome outcome = finishCapture();
    X11Test::saveScreenshot(GetParam() ? QStringLiteral("capture-xwayland-focus-moved")
                                       : QStringLiteral("capture-xwayland"));
    EXPECT_EQ(outcome.errorName(), "copyOutOfReach");
    EXPECT_EQ(outcome.text, QString());
    EXPECT_TRUE(failureMessage(outcome.error).contains("can copy only from X11 windows"));
    EXPECT_EQ(X11Test::run(QStringLiteral("wl-paste"), { QStringLiteral("--no-newline") }),
              QByteArray("a password"));
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FocusMovesToX11, XwaylandCaptureTest, testing::Bool());

TEST(XwaylandStartTest, SaysThatWaylandWindowsAreOutOfReach)
{
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && qstrcmp(context.category, "brimlark.platform") == 0)
                warnings << message;
        });
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    qInstallMessageHandler(previous);
    EXPECT_EQ(platform->backendName(), QStringLiteral("x11"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("inside a Wayland session")))
        << qPrintable(warnings.first());
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("Unset BRIMLARK_PLATFORM")));
}

} // namespace
