#include "X11TestSupport.h"

#include "models/ReplacementError.h"
#include "platform/PlatformServices.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/WindowActivation.h"
#include "services/ClipboardManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

using X11Test::FrontApp;
using X11Test::xdotool;

namespace {

struct Outcome
{
    bool isDone = false;
    std::exception_ptr error;

    std::optional<ReplacementError::Kind> errorKind() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const ReplacementError &caught) {
            return caught.kind();
        } catch (...) {
            ADD_FAILURE() << "not a ReplacementError";
            return std::nullopt;
        }
    }
};

// The user's clipboard, with several targets, is held by another program, as it mostly is.
class SelectionReplacementX11Test : public testing::Test
{
protected:
    SelectionReplacementX11Test()
        : m_platform(PlatformServices::create())
        , m_clipboard(m_platform->inputAccess(), m_platform->systemClipboard(),
                      m_platform->syntheticKeyboard(), m_platform->frontApplication())
    { }

    void SetUp() override
    {
        ASSERT_EQ(m_platform->backendName(), QStringLiteral("x11"));
        m_owner = std::make_unique<FrontApp>(QStringList {
            QStringLiteral("--clipboard-html"), QStringLiteral("<b>the user's</b> clipboard"),
            QStringLiteral("--clipboard-text"), QStringLiteral("the user's clipboard"),
            QStringLiteral("--at"), QStringLiteral("700,600") });
        ASSERT_TRUE(m_owner->isReady());
        m_before = X11Test::clipboardTargets();
        ASSERT_TRUE(m_before.contains(QStringLiteral("text/html")));
        ASSERT_TRUE(m_folder.isValid());
    }

    WindowActivation &windows() { return m_platform->windowActivation(); }

    // The focused window, as the program remembers it when an action starts.
    WindowActivation::Window focusedWindow()
    {
        std::optional<WindowActivation::Window> window;
        EXPECT_TRUE(
            X11Test::waitUntil([&] { return (window = windows().focusedWindow()).has_value(); }));
        return window.value_or(0);
    }

    // Moves the focus into a window of ours, as a click into the popup's follow-up field does.
    void focusOwnWindow()
    {
        m_ownWindow = std::make_unique<QWidget>();
        m_ownWindow->setWindowTitle(QStringLiteral("Brimlark popup stand-in"));
        m_ownWindow->setGeometry(40, 500, 320, 120);
        m_ownWindow->show();
        m_ownWindow->activateWindow();
        ASSERT_TRUE(X11Test::waitUntil([this] { return m_ownWindow->isActiveWindow(); }));
        EXPECT_EQ(windows().focusedWindow(), std::nullopt) << "ours is no window to paste into";
    }

    Outcome replace(WindowActivation::Window window, const QString &text)
    {
        auto outcome = std::make_shared<Outcome>();
        m_clipboard.replaceSelection(windows(), { window, text },
                                     [outcome](std::exception_ptr error) {
                                         outcome->isDone = true;
                                         outcome->error = error;
                                     });
        EXPECT_TRUE(X11Test::waitUntil([&] { return outcome->isDone; }, 10000));
        EXPECT_FALSE(m_platform->syntheticKeyboard().isAnyKeyHeld());
        return *outcome;
    }

    void expectClipboardAsBefore()
    {
        const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
        EXPECT_EQ(after.keys(), m_before.keys());
        EXPECT_EQ(after, m_before);
    }

    std::unique_ptr<PlatformServices> m_platform;
    ClipboardManager m_clipboard;
    std::unique_ptr<FrontApp> m_owner;
    std::unique_ptr<QWidget> m_ownWindow;
    QMap<QString, QByteArray> m_before;
    QTemporaryDir m_folder;
};

TEST_F(SelectionReplacementX11Test, PastesIntoTheWindowTheTextCameFromAndPutsTheClipboardBack)
{
    FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("Helo wrld"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());
    const WindowActivation::Window window = focusedWindow();
    EXPECT_TRUE(windows().isOpen(window));
    focusOwnWindow();

    const Outcome outcome = replace(window, QStringLiteral("Hello world \u2014 gr\u00FC\u00DFe"));
    EXPECT_EQ(outcome.errorKind(), std::nullopt);
    EXPECT_TRUE(X11Test::waitUntil([&] {
        return front.text() == QStringLiteral("Hello world \u2014 gr\u00FC\u00DFe");
    })) << qPrintable(front.text());
    EXPECT_TRUE(windows().hasFocus(window)) << "the window has the focus back";
    expectClipboardAsBefore();
}

// Control+V would be a literal next character in a terminal.
TEST_F(SelectionReplacementX11Test, TerminalsGetControlShiftV)
{
    FrontApp front({ QStringLiteral("-name"), QStringLiteral("kitty"), QStringLiteral("--terminal"),
                     QStringLiteral("--text"), QStringLiteral("ls -l"),
                     QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());
    const Outcome outcome = replace(focusedWindow(), QStringLiteral("ls -la"));
    EXPECT_EQ(outcome.errorKind(), std::nullopt);
    EXPECT_TRUE(X11Test::waitUntil([&] { return front.text() == QStringLiteral("ls -la"); }));
    EXPECT_FALSE(front.lines().contains(QStringLiteral("literal")));
    expectClipboardAsBefore();
}

TEST_F(SelectionReplacementX11Test, RefusesWhenTheWindowIsGone)
{
    WindowActivation::Window window = 0;
    {
        FrontApp front({ QStringLiteral("--text"), QStringLiteral("closed soon"),
                         QStringLiteral("--select") });
        ASSERT_TRUE(front.isReady());
        window = focusedWindow();
    }
    ASSERT_TRUE(X11Test::waitUntil([&] { return !windows().isOpen(window); }));
    const Outcome outcome = replace(window, QStringLiteral("nowhere to go"));
    EXPECT_EQ(outcome.errorKind(), ReplacementError::Kind::windowGone);
    expectClipboardAsBefore();
}

// A field that takes no paste never asks for the answer: the wait for it ends after
// pasteTimeout, and the user's clipboard comes back.
TEST_F(SelectionReplacementX11Test, AWindowThatDoesNotPasteGetsTheClipboardBackInTime)
{
    FrontApp front({ QStringLiteral("--text"), QStringLiteral("read only"),
                     QStringLiteral("--select"), QStringLiteral("--read-only") });
    ASSERT_TRUE(front.isReady());
    const Outcome outcome = replace(focusedWindow(), QStringLiteral("not taken"));
    EXPECT_EQ(outcome.errorKind(), ReplacementError::Kind::notPasted);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
    expectClipboardAsBefore();
}

// xterm's stock bindings have no clipboard paste key.
TEST_F(SelectionReplacementX11Test, RefusesATerminalWithoutAClipboardPasteKey)
{
    FrontApp front({ QStringLiteral("-name"), QStringLiteral("xterm"), QStringLiteral("--text"),
                     QStringLiteral("echo"), QStringLiteral("--select") });
    ASSERT_TRUE(front.isReady());
    const Outcome outcome = replace(focusedWindow(), QStringLiteral("echo hello"));
    EXPECT_EQ(outcome.errorKind(), ReplacementError::Kind::noPasteShortcut);
    EXPECT_TRUE(front.lines().filter(QStringLiteral("text:")).isEmpty());
    expectClipboardAsBefore();
}

// Real applications: the selection is replaced exactly, the application's own undo takes the
// replacement back in one step, and the user's clipboard is as it was, target by target.
TEST_F(SelectionReplacementX11Test, GtkEditor)
{
    const QString notes = m_folder.filePath(QStringLiteral("notes.txt"));
    const QByteArray original = "Dear team,\nthe meeting are moved to friday.\nBest, Ann\n";
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const auto saved = [&] {
        xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+s") });
        QByteArray contents;
        X11Test::waitUntil(
            [&] {
                QFile file(notes);
                return file.open(QIODevice::ReadOnly) && (contents = file.readAll()) != original;
            },
            1500);
        return contents;
    };
    X11Test::DesktopApp mousepad(QStringLiteral("mousepad"), { notes });
    ASSERT_TRUE(mousepad.waitForFocus(QStringLiteral("Mousepad")));
    X11Test::pump(300);
    // The second line, without its line break.
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+Home"), QStringLiteral("Down"),
              QStringLiteral("shift+End") });
    X11Test::pump(200);
    const WindowActivation::Window window = focusedWindow();
    focusOwnWindow();

    const Outcome outcome = replace(window, QStringLiteral("the meeting is moved to Friday."));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("replace-mousepad"));
    EXPECT_EQ(outcome.errorKind(), std::nullopt);
    expectClipboardAsBefore();
    EXPECT_EQ(saved(), QByteArray("Dear team,\nthe meeting is moved to Friday.\nBest, Ann\n"));

    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+z") });
    X11Test::pump(200);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+s") });
    EXPECT_TRUE(X11Test::waitUntil([&] {
        QFile file(notes);
        return file.open(QIODevice::ReadOnly) && file.readAll() == original;
    })) << "one undo step takes the whole replacement back";
    X11Test::saveScreenshot(QStringLiteral("replace-mousepad-undone"));
}

TEST_F(SelectionReplacementX11Test, ChromiumTextArea)
{
    const QString page = m_folder.filePath(QStringLiteral("page.html"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>loading</title>
<style>textarea { font: 20px sans-serif; width: 520px; height: 160px; }</style></head>
<body><textarea id="area">Their going too the park tomorow.
Second line stays.</textarea><script>
const area = document.getElementById('area');
const show = () => { document.title = 'value:' + encodeURIComponent(area.value); };
area.addEventListener('input', show);
area.focus();
area.setSelectionRange(0, 33);
show();
</script></body></html>)");
    }
    X11Test::DesktopApp chromium(QStringLiteral("chromium"),
                                 X11Test::chromiumAppArguments(QStringLiteral("file://") + page,
                                                               m_folder.filePath("profile")));
    ASSERT_TRUE(X11Test::waitUntil(
        [] { return !X11Test::visibleWindowsNamed(QStringLiteral("^value:")).isEmpty(); }, 30000));
    ASSERT_TRUE(chromium.waitForFocus(QStringLiteral("Chromium")));
    const auto value = [] {
        const QByteArray title =
            X11Test::run(QStringLiteral("xdotool"),
                         { QStringLiteral("getactivewindow"), QStringLiteral("getwindowname") })
                .trimmed();
        return title.startsWith("value:") ? QUrl::fromPercentEncoding(title.mid(6)) : QString();
    };
    const QString original =
        QStringLiteral("Their going too the park tomorow.\nSecond line stays.");
    ASSERT_EQ(value(), original);
    const WindowActivation::Window window = focusedWindow();
    focusOwnWindow();

    const Outcome outcome = replace(window, QStringLiteral("They're going to the park tomorrow."));
    EXPECT_EQ(outcome.errorKind(), std::nullopt);
    EXPECT_TRUE(X11Test::waitUntil([&] {
        return value() == QStringLiteral("They're going to the park tomorrow.\nSecond line stays.");
    })) << qPrintable(value());
    X11Test::saveScreenshot(QStringLiteral("replace-chromium"));
    expectClipboardAsBefore();

    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+z") });
    EXPECT_TRUE(X11Test::waitUntil([&] { return value() == original; }))
        << "one undo step takes the whole replacement back: " << qPrintable(value());
}

} // namespace
