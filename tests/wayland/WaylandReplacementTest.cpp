// The answer pasted over the selection in a headless sway: the window given the focus back
// through wlroots' foreign-toplevel protocol, the paste typed on its virtual keyboard, the
// clipboard set and put back through data control; wl-copy holds the user's clipboard and
// wl-paste reads it back.

#include "x11/X11TestSupport.h"

#include "models/HotkeyCombo.h"
#include "models/ReplacementError.h"
#include "platform/PlatformServices.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/WindowActivation.h"
#include "services/ClipboardManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using X11Test::run;
using X11Test::waitUntil;

namespace {

constexpr quint16 homeKey = 115;
constexpr quint16 endKey = 119;
constexpr quint16 downKey = 125;
constexpr quint16 sKey = 1;
constexpr quint16 zKey = 6;

// Every type the clipboard offers, with its bytes.
QMap<QString, QByteArray> clipboardTypes()
{
    QMap<QString, QByteArray> types;
    int exitCode = 0;
    const QByteArray list =
        run(QStringLiteral("wl-paste"), { QStringLiteral("--list-types") }, &exitCode);
    if (exitCode != 0)
        return types;
    for (const QByteArray &line : list.split('\n')) {
        const QString type = QString::fromUtf8(line.trimmed());
        if (!type.isEmpty())
            types.insert(type,
                         run(QStringLiteral("wl-paste"),
                             { QStringLiteral("--no-newline"), QStringLiteral("--type"), type }));
    }
    return types;
}

class WaylandReplacementTest : public testing::Test
{
protected:
    WaylandReplacementTest()
        : m_platform(PlatformServices::create())
        , m_clipboard(m_platform->inputAccess(), m_platform->systemClipboard(),
                      m_platform->syntheticKeyboard(), m_platform->frontApplication())
    { }

    void SetUp() override
    {
        ASSERT_EQ(m_platform->backendName(), QStringLiteral("wayland"));
        ASSERT_TRUE(windows().unavailableReason().isEmpty())
            << "sway offers its virtual keyboard and its windows";
        int exitCode = -1;
        run(QStringLiteral("wl-copy"),
            { QStringLiteral("--type"), QStringLiteral("text/html"),
              QStringLiteral("<b>the user's</b> clipboard") },
            &exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_TRUE(waitUntil([this] { return !(m_before = clipboardTypes()).isEmpty(); }));
        ASSERT_TRUE(m_folder.isValid());
    }

    WindowActivation &windows() { return m_platform->windowActivation(); }

    // The window of another application that has the focus now.
    WindowActivation::Window focusedWindow(const std::function<bool()> &isReady)
    {
        std::optional<WindowActivation::Window> window;
        EXPECT_TRUE(waitUntil(
            [&] {
                window = windows().focusedWindow();
                return window && windows().hasFocus(*window) && isReady();
            },
            10000));
        return window.value_or(0);
    }

    // A window of ours takes the focus, as the popup does when sway maps it.
    void focusOwnWindow()
    {
        m_ownWindow = std::make_unique<QWidget>();
        m_ownWindow->setWindowTitle(QStringLiteral("Brimlark popup stand-in"));
        m_ownWindow->resize(320, 120);
        m_ownWindow->show();
        ASSERT_TRUE(waitUntil([this] { return m_ownWindow->isActiveWindow(); }, 5000));
    }

    std::exception_ptr replace(WindowActivation::Window window, const QString &text)
    {
        bool isDone = false;
        std::exception_ptr result;
        m_clipboard.replaceSelection(windows(), { window, text }, [&](std::exception_ptr error) {
            isDone = true;
            result = error;
        });
        EXPECT_TRUE(waitUntil([&] { return isDone; }, 10000));
        return result;
    }

    void press(quint16 keyCode, quint64 modifiers = 0)
    {
        m_platform->syntheticKeyboard().pressKeyAlone(keyCode, modifiers);
        X11Test::pump(40);
        m_platform->syntheticKeyboard().releaseKey(keyCode, modifiers);
        X11Test::pump(100);
    }

    std::unique_ptr<PlatformServices> m_platform;
    ClipboardManager m_clipboard;
    std::unique_ptr<QWidget> m_ownWindow;
    QMap<QString, QByteArray> m_before;
    QTemporaryDir m_folder;
};

TEST_F(WaylandReplacementTest, PastesIntoTheWindowTheTextCameFromAndPutsTheClipboardBack)
{
    QProcessEnvironment wayland = QProcessEnvironment::systemEnvironment();
    wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    X11Test::FrontApp front(
        { QStringLiteral("--text"), QStringLiteral("Helo wrld"), QStringLiteral("--select") },
        wayland);
    ASSERT_TRUE(front.isReady());
    const WindowActivation::Window window = focusedWindow([] { return true; });
    focusOwnWindow();
    EXPECT_FALSE(windows().hasFocus(window));
    EXPECT_EQ(windows().focusedWindow(), window) << "ours do not count";

    EXPECT_EQ(replace(window, QStringLiteral("Hello world \u2014 gr\u00FC\u00DFe")), nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return front.text() == QStringLiteral("Hello world \u2014 gr\u00FC\u00DFe");
    })) << qPrintable(front.text());
    EXPECT_TRUE(windows().hasFocus(window));
    X11Test::saveScreenshot(QStringLiteral("wayland-replace-front-app"));
    EXPECT_EQ(clipboardTypes(), m_before);
}

// mousepad as a native Wayland client: the replacement is exact and one undo takes it back.
TEST_F(WaylandReplacementTest, GtkEditor)
{
    const QString notes = m_folder.filePath(QStringLiteral("notes.txt"));
    const QByteArray original = "Dear team,\nthe meeting are moved to friday.\nBest, Ann\n";
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const auto fileIs = [&](const QByteArray &expected) {
        return waitUntil(
            [&] {
                QFile file(notes);
                return file.open(QIODevice::ReadOnly) && file.readAll() == expected;
            },
            3000);
    };
    X11Test::DesktopApp mousepad(QStringLiteral("mousepad"), { notes });
    const WindowActivation::Window window = focusedWindow([&] {
        return windows()
            .windowClass(*windows().focusedWindow())
            .join(QString())
            .contains(QStringLiteral("ousepad"));
    });
    X11Test::pump(500);
    press(homeKey, ModifierFlag::control);
    press(downKey);
    press(endKey, ModifierFlag::shift);
    focusOwnWindow();

    EXPECT_EQ(replace(window, QStringLiteral("the meeting is moved to Friday.")), nullptr);
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("wayland-replace-mousepad"));
    EXPECT_EQ(clipboardTypes(), m_before);
    press(sKey, ModifierFlag::control);
    EXPECT_TRUE(fileIs("Dear team,\nthe meeting is moved to Friday.\nBest, Ann\n"));
    press(zKey, ModifierFlag::control);
    press(sKey, ModifierFlag::control);
    EXPECT_TRUE(fileIs(original)) << "one undo step takes the whole replacement back";
}

TEST_F(WaylandReplacementTest, RefusesWhenTheWindowIsGone)
{
    WindowActivation::Window window = 0;
    {
        QProcessEnvironment wayland = QProcessEnvironment::systemEnvironment();
        wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        X11Test::FrontApp front({ QStringLiteral("--text"), QStringLiteral("closed soon") },
                                wayland);
        ASSERT_TRUE(front.isReady());
        window = focusedWindow([] { return true; });
    }
    ASSERT_TRUE(waitUntil([&] { return !windows().isOpen(window); }));
    const std::exception_ptr error = replace(window, QStringLiteral("nowhere to go"));
    ASSERT_NE(error, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const ReplacementError &caught) {
        EXPECT_EQ(caught.kind(), ReplacementError::Kind::windowGone);
    }
    EXPECT_EQ(clipboardTypes(), m_before);
}

// KWin lists its windows to no other program and lends no keyboard: the popup's button says
// so instead of offering what cannot work.
TEST(WaylandReplacementUnavailableTest, SaysWhyWhereTheCompositorLendsNoKeyboard)
{
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ASSERT_EQ(platform->backendName(), QStringLiteral("wayland"));
    const QString reason = platform->windowActivation().unavailableReason();
    EXPECT_TRUE(reason.contains(QStringLiteral("virtual keyboard"))) << qPrintable(reason);
    EXPECT_EQ(platform->windowActivation().focusedWindow(), std::nullopt);
}

} // namespace
