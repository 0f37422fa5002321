// Two monitors of different sizes on one test display (RandR 1.5 monitors of one Xvfb screen, laid
// out by testenv's --monitors; registered once for each layout): the answer popup, the region
// picker and the tray menu each keep to the monitor the user works on, as openbox shows them.

#include "ScreenActionSupport.h"
#include "X11TestSupport.h"
#include "support/FakeEventMonitors.h"
#include "support/ScreenImages.h"
#include "support/SyncKeychain.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "app/InstanceRequest.h"
#include "platform/PlatformServices.h"
#include "platform/QtPointerPosition.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/RegionPickerOverlay.h"
#include "views/capture/ScreenCaptureManager.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

using X11Test::moveMouse;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

// The layout testenv made, the primary monitor first.
QList<QRect> layoutMonitors()
{
    const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)$"));
    QList<QRect> monitors;
    for (const QString &part : qEnvironmentVariable("BRIMLARK_TEST_MONITORS").split(',')) {
        const QRegularExpressionMatch match = pattern.match(part);
        if (match.hasMatch())
            monitors.append(QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                                  match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return monitors;
}

// Where the X server has the window: what the user sees, whatever Qt believes.
QRect serverGeometry(const QWidget &window)
{
    const QString info = QString::fromUtf8(X11Test::run(
        QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window.winId()) }));
    const auto field = [&](const char *name) {
        const QRegularExpression pattern(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return { field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
             field("Height") };
}

QImage rootImage()
{
    return ScreenImages::pixelsOf(QImage::fromData(X11Test::run(
        QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") })));
}

void setRootColour(const char *colour)
{
    X11Test::run(QStringLiteral("xsetroot"),
                 { QStringLiteral("-solid"), QString::fromLatin1(colour) });
}

QString screenshotName(const char *what, int monitor, const char *where)
{
    return QStringLiteral("%1-monitor%2-%3")
        .arg(QLatin1String(what))
        .arg(monitor + 1)
        .arg(QLatin1String(where));
}

class MonitorsX11Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // Qt must see the layout as the monitors' own screens, or nothing here means anything.
        const QList<QRect> expected = layoutMonitors();
        ASSERT_GE(expected.size(), 2);
        QStringList seen;
        for (const QScreen *screen : QGuiApplication::screens())
            seen << describe(screen->geometry());
        ASSERT_EQ(seen.size(), expected.size()) << qPrintable(seen.join(' '));
        for (const QRect &monitor : expected) {
            QScreen *screen = QGuiApplication::screenAt(monitor.center());
            ASSERT_TRUE(screen && screen->geometry() == monitor)
                << qPrintable(describe(monitor)) << " among " << qPrintable(seen.join(' '));
            m_screens.append(screen);
        }
        ASSERT_EQ(QGuiApplication::primaryScreen(), m_screens.first());
    }

    // The screens in the layout's order, the primary one first.
    QList<QScreen *> m_screens;
};

// A pointer on a monitor's edge (or corner) and where the popup's card then goes: its left edge
// 10 right of the pointer and its top 10 below the pointer's row, unless the monitor's area ends
// there; then its right edge 10 inside the area, or its bottom 20 above the pointer. The edge
// that meets the other monitor is the seam: the popup never crosses it.
struct PopupEdge
{
    const char *name;
    QPoint (*pointer)(const QRect &area);
    QPoint (*cardTopLeft)(const QRect &area, QPoint pointer);
};

constexpr int cardWidth = ExplanationPopupController::initialSize.width();
constexpr int cardHeight = ExplanationPopupController::initialSize.height();

QPoint besideBelow(const QRect &, QPoint pointer)
{
    return pointer + QPoint(10, 11);
}

QPoint leftOfTheRightEdge(const QRect &area, QPoint pointer)
{
    return { area.right() + 1 - 10 - cardWidth, pointer.y() + 11 };
}

QPoint abovePointer(const QRect &, QPoint pointer)
{
    return { pointer.x() + 10, pointer.y() - 19 - cardHeight };
}

const PopupEdge popupEdges[] = {
    { "left", [](const QRect &a) { return QPoint(a.left(), a.center().y()); }, besideBelow },
    { "right", [](const QRect &a) { return QPoint(a.right(), a.center().y()); },
      leftOfTheRightEdge },
    { "top", [](const QRect &a) { return QPoint(a.center().x(), a.top()); }, besideBelow },
    { "bottom", [](const QRect &a) { return QPoint(a.center().x(), a.bottom()); }, abovePointer },
    { "top-right", [](const QRect &a) { return a.topRight(); }, leftOfTheRightEdge },
    { "bottom-left", [](const QRect &a) { return a.bottomLeft(); }, abovePointer },
};

TEST_F(MonitorsX11Test, PopupOpensOnThePointersMonitorAndStaysInsideItAtEveryEdge)
{
    FakeEventMonitors monitors;
    QtPointerPosition pointer;
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ExplanationPopupController controller(monitors, pointer);
    controller.setDesktopWindows(&platform->desktopWindows());
    for (int index = 0; index < m_screens.size(); ++index) {
        const QRect area = m_screens[index]->availableGeometry();
        for (const PopupEdge &edge : popupEdges) {
            SCOPED_TRACE(qPrintable(screenshotName("popup", index, edge.name)));
            const QPoint at = edge.pointer(area);
            moveMouse(at);
            ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == at; }));
            const PopupContent content { .originalText = QStringLiteral("ephemeral"),
                                         .explanation = QStringLiteral("Lasting a short time.") };
            controller.show(content);
            controller.updateContent(content);
            ASSERT_TRUE(
                waitUntil([&] { return controller.panel() && controller.panel()->isVisible(); }));
            const PopupPanel &panel = *controller.panel();
            const QRect expected(edge.cardTopLeft(area, at),
                                 ExplanationPopupController::initialSize);
            // Xvfb has no compositor: the window is the card, without a shadow border.
            EXPECT_TRUE(waitUntil([&] { return serverGeometry(panel) == expected; }))
                << "at " << qPrintable(describe(serverGeometry(panel))) << ", expected "
                << qPrintable(describe(expected));
            X11Test::saveScreenshot(screenshotName("popup", index, edge.name));
            controller.dismiss();
            ASSERT_TRUE(waitUntil([&] { return controller.panel() == nullptr; }));
        }
    }
}

TEST_F(MonitorsX11Test, RegionPickerFreezesAndDimsEveryMonitorAndReadsTheSecondOne)
{
    // Text that a real X client shows on the second monitor, over a desktop of a known colour.
    setRootColour("#4a7ab0");
    const QRect second = m_screens[1]->geometry();
    const QPoint windowAt = second.topLeft() + QPoint(300, 200);
    X11Test::FrontApp front({ QStringLiteral("--show-lines"),
                              QStringLiteral("Read on the second monitor\nright of the seam"),
                              QStringLiteral("--at"),
                              QStringLiteral("%1,%2").arg(windowAt.x()).arg(windowAt.y()) });
    ASSERT_TRUE(front.isReady());
    const QRect lines = front.shownLines();
    ASSERT_TRUE(second.contains(lines)) << qPrintable(describe(lines));
    X11Test::pump(300);
    const QImage before = rootImage();
    ASSERT_FALSE(before.isNull());

    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ScreenCaptureManager manager(platform->screenCapture());
    std::optional<std::optional<QImage>> result;
    const auto openPicker = [&] {
        result.reset();
        manager.captureRegion([&](std::optional<QImage> image) { result = std::move(image); });
        return waitUntil([&] { return manager.picker() && manager.picker()->hasInput(); }, 5000);
    };
    const auto capture = [&](QPoint start, QPoint end, const char *name) -> std::optional<QImage> {
        if (!openPicker())
            return std::nullopt;
        moveMouse(start);
        xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") });
        moveMouse((start + end) / 2);
        moveMouse(end);
        waitUntil([&] { return ScreenActionTest::drawnRegion(*manager.picker()).has_value(); });
        X11Test::pump(100);
        X11Test::saveScreenshot(QLatin1String(name));
        xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
        waitUntil([&] { return result.has_value(); }, 5000);
        return result.value_or(std::nullopt);
    };

    // A rectangle drawn on the second monitor gives exactly the pixels it had there.
    const QPoint start = lines.topLeft() + QPoint(2, 2);
    const QPoint end = lines.bottomRight() - QPoint(2, 2);
    const std::optional<QImage> read = capture(start, end, "picker-selection");
    ASSERT_TRUE(read);
    const QRect drawn(start, QSize(end.x() - start.x(), end.y() - start.y()));
    EXPECT_EQ(read->size(), drawn.size());
    EXPECT_TRUE(ScreenImages::pixelsOf(*read) == before.copy(drawn));

    // A drag that goes on over the seam onto the first monitor stops at the second one's edge.
    const QRect first = m_screens[0]->geometry();
    const QPoint nearSeam(std::clamp(first.center().x(), second.left() + 40, second.right() - 40),
                          std::clamp(first.center().y(), second.top() + 40, second.bottom() - 40));
    const QPoint onFirst = first.center() + QPoint(150, 150);
    const std::optional<QImage> clipped =
        capture(nearSeam, onFirst, "picker-selection-over-the-seam");
    ASSERT_TRUE(clipped);
    const QPoint atEdge(std::clamp(onFirst.x(), second.left(), second.right() + 1),
                        std::clamp(onFirst.y(), second.top(), second.bottom() + 1));
    const QRect kept(
        QPoint(std::min(nearSeam.x(), atEdge.x()), std::min(nearSeam.y(), atEdge.y())),
        QSize(std::abs(atEdge.x() - nearSeam.x()), std::abs(atEdge.y() - nearSeam.y())));
    ASSERT_TRUE(second.contains(kept)) << qPrintable(describe(kept));
    EXPECT_EQ(clipped->size(), kept.size());
    EXPECT_TRUE(ScreenImages::pixelsOf(*clipped) == before.copy(kept));

    // Every monitor is covered by its own frozen, dimmed image: the desktop changes colour
    // underneath, and what the user sees (and draws on) stays what was there.
    ASSERT_TRUE(openPicker());
    setRootColour("#b04a7a");
    X11Test::pump(300);
    const QImage during = rootImage();
    X11Test::saveScreenshot(QStringLiteral("picker-dimmed"));
    for (int index = 0; index < m_screens.size(); ++index) {
        EXPECT_EQ(ScreenImages::undimmedPixels(during, before, m_screens[index]->geometry(),
                                               RegionPickerOverlay::dimming),
                  0)
            << "on monitor " << index + 1;
    }
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

// The program with its tray icon docked in a tray (trayer) on the primary monitor.
class MonitorsTrayX11Test : public MonitorsX11Test
{
protected:
    void SetUp() override
    {
        MonitorsX11Test::SetUp();
        if (HasFatalFailure())
            return;
        m_tray.start(QStringLiteral("trayer"),
                     { QStringLiteral("--monitor"), QStringLiteral("primary"),
                       QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                       QStringLiteral("--height"), QStringLiteral("28") });
        ASSERT_TRUE(m_tray.waitForStarted());
        // With a key stored no welcome window opens at launch.
        ASSERT_TRUE(SyncKeychain::save(QStringLiteral("sk-monitors-test")));
        m_app = std::make_unique<BrimlarkApp>();
        m_app->launch();
        // Docked once the tray has laid its icons out and the place stays put.
        QRect last;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QRect now = trayController().iconGeometry().value_or(QRect());
                const bool settled = !now.isEmpty() && now == last;
                last = now;
                X11Test::pump(150);
                return settled && m_screens.first()->geometry().contains(now);
            },
            8000))
            << "the icon did not dock in the tray on the primary monitor";
    }

    void TearDown() override
    {
        if (m_app)
            m_app->terminate();
        m_app.reset();
        m_tray.terminate();
        m_tray.waitForFinished(3000);
    }

    TrayController &trayController() { return *m_app->delegate().trayController(); }
    TrayMenuPopup &popover() { return *m_app->delegate().popover(); }

    QProcess m_tray;
    std::unique_ptr<BrimlarkApp> m_app;
};

TEST_F(MonitorsTrayX11Test, TheMenuOpensOnThePointersMonitorAndInsideIt)
{
    const QRect icon = *trayController().iconGeometry();
    QScreen *iconScreen = QGuiApplication::screenAt(icon.center());
    for (int index = 0; index < m_screens.size(); ++index) {
        const QRect area = m_screens[index]->availableGeometry();
        for (const auto &[where, at] :
             { std::pair { "top-left", area.topLeft() }, std::pair { "top-right", area.topRight() },
               std::pair { "bottom-left", area.bottomLeft() },
               std::pair { "bottom-right", area.bottomRight() } }) {
            SCOPED_TRACE(qPrintable(screenshotName("menu", index, where)));
            moveMouse(at);
            ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == at; }));
            // What a later `brimlark --show-menu` asks the running instance.
            m_app->delegate().handleInstanceRequest({ InstanceRequest::Kind::showMenu, {} });
            ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
            X11Test::pump(150);
            const QRect shown = serverGeometry(trayController().menu());
            EXPECT_TRUE(area.contains(shown))
                << qPrintable(describe(shown)) << " outside " << qPrintable(describe(area));
            if (m_screens[index] == iconScreen) {
                EXPECT_GT(shown.top(), icon.bottom()) << "it hangs from the icon";
            } else {
                // Beside the pointer, not under it.
                EXPECT_TRUE(shown.adjusted(-5, -5, 5, 5).contains(at) && !shown.contains(at))
                    << qPrintable(describe(shown));
            }
            X11Test::saveScreenshot(screenshotName("menu", index, where));
            popover().performClose();
            ASSERT_TRUE(waitUntil([&] { return !popover().isShown(); }));
        }
    }

    // A click on the icon at the primary monitor's right end, beside the seam: the menu hangs
    // from it and ends at that monitor's edge.
    X11Test::clickAt(icon.center());
    ASSERT_TRUE(waitUntil([&] { return popover().isShown(); }));
    X11Test::pump(150);
    const QRect shown = serverGeometry(trayController().menu());
    EXPECT_TRUE(iconScreen->availableGeometry().contains(shown)) << qPrintable(describe(shown));
    EXPECT_GT(shown.top(), icon.bottom());
    X11Test::saveScreenshot(QStringLiteral("menu-from-icon"));
}

} // namespace
