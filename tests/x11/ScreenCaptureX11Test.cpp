// The screen actions end to end on a test display: the program in this process with the real X11
// backend and Tesseract, the HTTPS stand-in of the chat service, a real gnome-keyring, and a
// second process whose window shows the text the user frames.

#include "InProcessProgramTest.h"
#include "ScreenActionSupport.h"
#include "X11TestSupport.h"
#include "support/ChatStandIn.h"

#include "app/BrimlarkApp.h"
#include "models/CustomAction.h"
#include "services/keyring/KeychainManager.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ScreenActionTest::hasDrawn;
using ScreenActionTest::screenPrompt;
using X11Test::focusedWindowClass;
using X11Test::moveMouse;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

const QString shownText = QStringLiteral("Tesseract reads this line\nand the second one 2024");
const QString clipboardBefore = QStringLiteral("what the user copied before");

QString clipboardText()
{
    return QString::fromUtf8(X11Test::run(
        QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") }));
}

struct Theme
{
    const char *name;
    bool isDark;
    int pixelSize;
};

class ScreenCaptureX11Test : public InProcessProgramTest<testing::TestWithParam<Theme>>
{
protected:
    void SetUp() override
    {
        QStringList arguments {
            QStringLiteral("--show-lines"),     shownText,
            QStringLiteral("--pixel-size"),     QString::number(GetParam().pixelSize),
            QStringLiteral("--clipboard-text"), clipboardBefore
        };
        if (GetParam().isDark)
            arguments << QStringLiteral("--dark");
        prepare(QStringLiteral("sk-test-screen"), arguments);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(m_front->shownLines().isEmpty());
        launch();
    }

    RegionPicker *picker() { return m_app->screenCaptureManager().picker(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }
    PopupState &state() { return m_app->explanationPopupController().popupState(); }

    // Presses the screen action's hotkey and waits until the user can draw.
    void openPicker()
    {
        moveMouse({ 100, 100 });
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+s") });
        ASSERT_TRUE(waitUntil([&] { return picker() && picker()->hasInput(); }, 5000));
        X11Test::pump(100);
    }

    void expectPickerGoneAndFocusBack()
    {
        EXPECT_TRUE(waitUntil([&] { return picker() == nullptr; }));
        EXPECT_TRUE(waitUntil([] {
            return focusedWindowClass().contains(QStringLiteral("brimlark_front_app"));
        })) << qPrintable(focusedWindowClass());
        // Typing reaches the front application again, not the picker.
        xdotool({ QStringLiteral("type"), QStringLiteral("ok") });
        EXPECT_TRUE(waitUntil([&] { return m_front->text() == QStringLiteral("ok"); }))
            << qPrintable(m_front->text());
    }

    QString screenshotName(const char *what) const
    {
        return QStringLiteral("%1-%2").arg(QLatin1String(what), QLatin1String(GetParam().name));
    }
};

TEST_P(ScreenCaptureX11Test, DrawnRegionIsReadAndExplained)
{
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("It is a test."))),
          StandInScript::send(StandInScript::doneEvent()) }));
    openPicker();
    X11Test::saveScreenshot(screenshotName("picker-dimmed"));

    const QRect lines = m_front->shownLines();
    const QPoint start = lines.topLeft() + QPoint(2, 2);
    const QPoint end = lines.bottomRight() - QPoint(2, 2);
    moveMouse(start);
    xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") });
    moveMouse((start + end) / 2);
    moveMouse(end);
    ASSERT_TRUE(waitUntil([&] { return hasDrawn(*picker(), QRect(start, end)); }));
    X11Test::pump(100);
    X11Test::saveScreenshot(screenshotName("picker-selection"));
    xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });

    ASSERT_TRUE(m_standIn.waitForRequests(1, 60s));
    const QJsonArray messages = messagesOf(m_standIn.requests()[0]);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0]["content"].toString(), screenPrompt(shownText));

    ASSERT_TRUE(waitUntil([&] { return !state().isLoading() && state().explanation(); }, 10000));
    EXPECT_EQ(state().originalText(), shownText);
    EXPECT_EQ(clipboardText(), shownText);
    // The popup opens beside the pointer where the drag ended.
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->geometry().contains(end + QPoint(15, 15)))
        << panel()->geometry().x() << "," << panel()->geometry().y();
    expectPickerGoneAndFocusBack();
    X11Test::pump(200);
    X11Test::saveScreenshot(screenshotName("answer"));
}

TEST_P(ScreenCaptureX11Test, EscapeOrARightClickSendsNothing)
{
    struct Cancel
    {
        const char *name;
        QStringList xdotool;
    };
    const QList<Cancel> cancels {
        { "escape", { QStringLiteral("key"), QStringLiteral("Escape") } },
        { "right-click", { QStringLiteral("click"), QStringLiteral("3") } },
    };
    for (const Cancel &cancel : cancels) {
        SCOPED_TRACE(cancel.name);
        openPicker();
        moveMouse(m_front->shownLines().topLeft());
        xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") });
        moveMouse(m_front->shownLines().center());
        xdotool(cancel.xdotool);
        expectPickerGoneAndFocusBack();
        xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
        xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace") });
        X11Test::pump(300);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_TRUE(m_standIn.requests().isEmpty());
        EXPECT_EQ(clipboardText(), clipboardBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ScreenCaptureX11Test,
                         testing::Values(Theme { "light", false, 15 }, Theme { "dark", true, 14 }),
                         [](const testing::TestParamInfo<Theme> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
