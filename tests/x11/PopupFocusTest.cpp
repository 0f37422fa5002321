#include "X11TestSupport.h"
#include "support/FakeEventMonitors.h"

#include "platform/DesktopWindows.h"
#include "platform/PlatformServices.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs an X client tool and returns its standard output, trimmed.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString activeWindow()
{
    return run(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") });
}

class QtCursorPosition : public PointerPosition
{
public:
    QPoint position() const override { return QCursor::pos(); }
};

// The platform's monitors, telling whether a mouse monitor is installed, so that a test clicks
// once the popup watches for outside clicks.
class WatchedEventMonitors : public EventMonitors
{
public:
    explicit WatchedEventMonitors(EventMonitors &monitors)
        : m_monitors(monitors)
    { }

    std::optional<MonitorToken> addGlobalMonitor(quint64 mask, GlobalHandler handler) override
    {
        const std::optional<MonitorToken> token =
            m_monitors.addGlobalMonitor(mask, std::move(handler));
        if (token && (mask & InputEventMask::mouseDown))
            m_mouseMonitors.insert(*token);
        return token;
    }
    std::optional<MonitorToken> addLocalMonitor(quint64 mask, LocalHandler handler) override
    {
        return m_monitors.addLocalMonitor(mask, std::move(handler));
    }
    void removeMonitor(MonitorToken token) override
    {
        m_mouseMonitors.remove(token);
        m_monitors.removeMonitor(token);
    }

    bool watchesMouse() const { return !m_mouseMonitors.isEmpty(); }

private:
    EventMonitors &m_monitors;
    QSet<MonitorToken> m_mouseMonitors;
};

// Counts the mouse presses that reach this application's widgets. X delivers the raw event a
// global monitor sees before the press itself, so once a press is counted, the monitors have
// had their say about it.
class PressCounter : public QObject
{
public:
    PressCounter() { qApp->installEventFilter(this); }
    int presses() const { return m_presses; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            ++m_presses;
        return false;
    }

private:
    int m_presses = 0;
};

class PopupFocusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_terminal.start(QStringLiteral("xterm"),
                         { QStringLiteral("-geometry"), QStringLiteral("100x30+0+0"),
                           QStringLiteral("-title"), QStringLiteral("brimlark-test-terminal") });
        ASSERT_TRUE(m_terminal.waitForStarted());
        // xdotool's search gives up on an X error from a window that vanishes while it walks
        // the tree (the previous test's popup), so search until the terminal is found.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                terminalWindow = run(QStringLiteral("xdotool"),
                                     { QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QStringLiteral("brimlark-test-terminal") });
                return !terminalWindow.isEmpty();
            },
            10000));
        run(QStringLiteral("xdotool"),
            { QStringLiteral("windowactivate"), QStringLiteral("--sync"), terminalWindow });
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == terminalWindow; }, 5000));
        run(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("200") });
    }

    void TearDown() override
    {
        controller.dismiss();
        QTest::qWait(100);
        m_terminal.terminate();
        m_terminal.waitForFinished(5000);
    }

    QString terminalWindow;
    FakeEventMonitors monitors;
    QtCursorPosition pointer;
    std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ExplanationPopupController controller { monitors, pointer };

private:
    QProcess m_terminal;
};

TEST_F(PopupFocusTest, PopupLeavesTheFocusAloneUntilTheFieldIsClicked)
{
    controller.setDesktopWindows(&platform->desktopWindows());
    controller.show({ .originalText = QStringLiteral("ephemeral"), .isLoading = true });
    controller.updateContent(
        { .originalText = QStringLiteral("ephemeral"),
          .explanation = QStringLiteral("**Ephemeral** means lasting a very short time.") });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.panel() && controller.panel()->isVisible(); }, 5000));
    PopupPanel *panel = controller.panel();
    QTest::qWait(500);

    // Beside the pointer, and the terminal keeps the keyboard.
    const QRect card = panel->geometry().marginsRemoved(controller.hostingView()->cardMargins());
    EXPECT_EQ(card, panel->geometry()) << "Xvfb has no compositor: no shadow border";
    EXPECT_EQ(card.left(), 310);
    EXPECT_EQ(card.top(), 211);
    EXPECT_EQ(activeWindow(), terminalWindow);
    run(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("abc") });
    QTest::qWait(200);
    auto *field = controller.hostingView()->findChild<ActivatingTextField *>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->text().isEmpty());
    X11Test::saveScreenshot(QStringLiteral("popup-over-terminal"));

    // The first click into the field activates the popup and puts the caret there.
    const QPoint target = field->mapToGlobal(field->rect().center());
    run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
          QStringLiteral("click"), QStringLiteral("1") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }, 5000));
    EXPECT_TRUE(panel->allowsKeyStatus());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(activeWindow(), QString::number(panel->winId()));

    run(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("Why so short?") });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return field->text() == QStringLiteral("Why so short?"); }, 5000));
    X11Test::saveScreenshot(QStringLiteral("popup-typing"));

    // Return sends the question; Escape typed into the field closes the popup instead of
    // editing (the local monitor drops it).
    QSignalSpy asked(&controller, &ExplanationPopupController::followUpAsked);
    run(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(asked.wait(5000));
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("Why so short?"));
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(PopupFocusTest, FocusKeyMovesTheKeyboardInAndTabWalksTheControls)
{
    ASSERT_EQ(platform->backendName(), QStringLiteral("x11"));
    ExplanationPopupController real(platform->eventMonitors(), platform->pointerPosition());
    real.setDesktopWindows(&platform->desktopWindows());
    real.setHotkeyGrabs(&platform->hotkeyGrabs());
    const auto key = [](const QString &keys) {
        run(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
    };
    const auto focusName = [] {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };

    // While the answer streams the field is disabled: the key lands on the answer.
    real.show({ .originalText = QStringLiteral("ephemeral"), .isLoading = true });
    ASSERT_TRUE(QTest::qWaitFor([&] { return real.panel() && real.panel()->isVisible(); }, 5000));
    PopupPanel *panel = real.panel();
    QTest::qWait(300);
    ASSERT_EQ(activeWindow(), terminalWindow) << "the popup took the focus when it opened";
    key(QStringLiteral("alt+shift+Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }, 5000));
    EXPECT_EQ(activeWindow(), QString::number(panel->winId()));
    EXPECT_EQ(focusName(), QStringLiteral("conversation"));

    // Finished, the key goes to the field, and Tab walks the controls in reading order (Send
    // only once there is a question to send), around and back.
    real.updateContent({ .originalText = QStringLiteral("ephemeral"),
                         .explanation = QStringLiteral("Short-lived.") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !real.popupState().isLoading(); }, 5000));
    key(QStringLiteral("alt+shift+Return"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusName() == QStringLiteral("followUpField"); }, 5000));
    const QStringList forward = { QStringLiteral("replaceSelectionButton"),
                                  QStringLiteral("copyButton"), QStringLiteral("closeButton"),
                                  QStringLiteral("conversation"), QStringLiteral("followUpField") };
    for (const QString &expected : forward) {
        key(QStringLiteral("Tab"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == expected; }, 5000))
            << "Tab gave the focus to " << focusName().toStdString() << ", not "
            << expected.toStdString();
        if (expected == QStringLiteral("closeButton"))
            X11Test::saveScreenshot(QStringLiteral("popup-focus-on-close"));
    }
    run(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("why") });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return real.hostingView()->findChild<ActivatingTextField *>()->text()
                == QStringLiteral("why");
        },
        5000));
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("sendButton"); }, 5000));
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return focusName() == QStringLiteral("replaceSelectionButton"); }, 5000));
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("copyButton"); }, 5000));
    key(QStringLiteral("shift+Tab"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return focusName() == QStringLiteral("replaceSelectionButton"); }, 5000));

    // Space presses the focused button; Escape still closes the popup.
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("copyButton"); }, 5000));
    key(QStringLiteral("space"));
    auto *copy = real.hostingView()->findChild<QPushButton *>(QStringLiteral("copyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy->text() == QStringLiteral("Copied!"); }, 5000));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Short-lived."));
    X11Test::saveScreenshot(QStringLiteral("popup-keyboard-focus"));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return real.panel() == nullptr; }, 5000));
}

TEST_F(PopupFocusTest, RealMonitorsDismissOnEscapeAndOutsideClicksButNotOnInsideClicks)
{
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ASSERT_EQ(platform->backendName(), QStringLiteral("x11"));
    WatchedEventMonitors monitors(platform->eventMonitors());
    ExplanationPopupController real(monitors, platform->pointerPosition());
    real.setDesktopWindows(&platform->desktopWindows());
    real.setOutsideClickDelay(std::chrono::milliseconds(50));
    const auto showPopup = [&] {
        real.show({ .originalText = QStringLiteral("ephemeral"),
                    .explanation = QStringLiteral("Short-lived.") });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return real.panel() && real.panel()->isVisible(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return monitors.watchesMouse(); }, 5000));
    };
    const auto click = [](QPoint at) {
        run(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
              QStringLiteral("click"), QStringLiteral("1") });
    };

    showPopup();
    const QRect frame = real.panel()->frameGeometry();
    QSignalSpy dismissed(&real, &ExplanationPopupController::dismissed);
    const PressCounter presses;
    click(frame.topLeft() + QPoint(40, 20)); // on the header
    // A dismissal is announced inside the monitor's call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses.presses() > 0; }, 5000));
    ASSERT_TRUE(dismissed.isEmpty()) << "a click inside the popup closed it";
    click(QPoint(100, 100)); // on the terminal
    EXPECT_TRUE(QTest::qWaitFor([&] { return real.panel() == nullptr; }, 5000));

    // Escape while the terminal has the keyboard.
    run(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), terminalWindow });
    showPopup();
    run(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(QTest::qWaitFor([&] { return real.panel() == nullptr; }, 5000));

    // Escape while our own follow-up field has the keyboard.
    showPopup();
    auto *field = real.hostingView()->findChild<ActivatingTextField *>();
    click(field->mapToGlobal(field->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return real.panel()->isActiveWindow(); }, 5000));
    run(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("abc") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("abc"); }, 5000));
    run(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(QTest::qWaitFor([&] { return real.panel() == nullptr; }, 5000));
    real.dismiss();
    QTest::qWait(100);
}

} // namespace
