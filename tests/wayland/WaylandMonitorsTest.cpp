// The region picker in a headless sway with two outputs of different sizes (testenv's --monitors),
// through the desktop portal and, registered again without one, through the compositor's
// screencopy: it covers and dims every output and reads a rectangle drawn on the second one.
// Wayland lets no client place a window, so the popup and the tray menu are not tested here.

#include "VirtualPointer.h"
#include "support/ScreenImages.h"
#include "x11/ScreenActionSupport.h"
#include "x11/X11TestSupport.h"

#include "platform/PlatformServices.h"
#include "views/capture/RegionPicker.h"
#include "views/capture/RegionPickerOverlay.h"
#include "views/capture/ScreenCaptureManager.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using ScreenActionTest::ShownTextWindow;
using X11Test::waitUntil;

namespace {

const QString shownText = QStringLiteral("Read on the second output\nright of the seam");

QImage layoutImage()
{
    return ScreenImages::pixelsOf(
        QImage::fromData(X11Test::run(QStringLiteral("grim"), { QStringLiteral("-") })));
}

// sway's headless outputs take up a new window only once the pointer has moved over them, and
// draw the pointer into their screenshots: the test passes over every output, stopping at these
// spots (one each), and leaves them out of what it compares.
const QPoint pointerStops[] = { { 60, 60 }, { 1340, 60 } };

QImage withoutPointer(QImage image)
{
    QPainter painter(&image);
    for (const QPoint stop : pointerStops)
        painter.fillRect(QRect(stop - QPoint(24, 24), QSize(64, 64)), Qt::black);
    return image;
}

QRect layoutBounds()
{
    QRect bounds;
    for (const QScreen *screen : QGuiApplication::screens())
        bounds = bounds.united(screen->geometry());
    return bounds;
}

class WaylandMonitorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_screens = QGuiApplication::screens();
        ASSERT_EQ(m_screens.size(), 2);
        ASSERT_EQ(m_screens[1]->geometry(), QRect(1280, 0, 1920, 1080));
        ASSERT_TRUE(m_pointer.isReady());
        // A window of text over the whole second output.
        ASSERT_TRUE(m_shown.show(shownText, { .screen = m_screens[1] }));
    }

    void passOverEveryOutput()
    {
        for (const QPoint stop : pointerStops) {
            m_pointer.moveTo(stop + QPoint(1, 1));
            X11Test::pump(50);
            m_pointer.moveTo(stop);
            X11Test::pump(100);
        }
    }

    void pointerButton(bool isPressed)
    {
        isPressed ? m_pointer.press(VirtualPointer::Button::left)
                  : m_pointer.release(VirtualPointer::Button::left);
        X11Test::pump(50);
    }

    QList<QScreen *> m_screens;
    VirtualPointer m_pointer { layoutBounds().size() };
    ShownTextWindow m_shown;
};

TEST_F(WaylandMonitorsTest, PickerCoversAndDimsEveryOutputAndReadsTheSecondOne)
{
    passOverEveryOutput();
    const QImage before = withoutPointer(layoutImage());
    ASSERT_EQ(before.size(), layoutBounds().size());
    const std::unique_ptr<PlatformServices> platform = PlatformServices::create();
    ScreenCaptureManager manager(platform->screenCapture());
    std::optional<std::optional<QImage>> result;
    manager.captureRegion([&](std::optional<QImage> image) { result = std::move(image); });
    ASSERT_TRUE(waitUntil([&] { return manager.picker() && manager.picker()->hasInput(); }, 10000));

    // One fullscreen overlay on each output, each showing its output's frozen image dimmed:
    // the text changes underneath, and the user still sees (and draws on) what was there.
    const auto &overlays = manager.picker()->overlays();
    ASSERT_EQ(overlays.size(), m_screens.size());
    for (qsizetype index = 0; index < overlays.size(); ++index) {
        ASSERT_TRUE(overlays[index]);
        EXPECT_TRUE(waitUntil([&] {
            const QWindow *window = overlays[index]->windowHandle();
            return window && window->isExposed() && window->screen() == m_screens[index]
                && overlays[index]->size() == m_screens[index]->geometry().size();
        })) << "overlay "
            << index + 1;
    }
    m_shown.changeText(QStringLiteral("Changed after the freeze"));
    passOverEveryOutput();
    QList<qsizetype> undimmed;
    waitUntil([&] {
        QImage during = withoutPointer(layoutImage());
        undimmed.clear();
        for (const QScreen *screen : std::as_const(m_screens))
            undimmed << ScreenImages::undimmedPixels(during, before, screen->geometry(),
                                                     RegionPickerOverlay::dimming);
        return undimmed == QList<qsizetype>(m_screens.size(), 0);
    });
    EXPECT_EQ(undimmed, QList<qsizetype>(m_screens.size(), 0)) << "pixels on each output";
    X11Test::saveScreenshot(QStringLiteral("picker-dimmed"));

    // A rectangle drawn on the second output gives exactly the pixels it had there.
    const QRect box = m_shown.textBox();
    m_pointer.moveTo(box.topLeft());
    X11Test::pump(50);
    pointerButton(true);
    m_pointer.moveTo(box.center());
    X11Test::pump(50);
    m_pointer.moveTo(box.bottomRight());
    EXPECT_TRUE(
        waitUntil([&] { return overlays.size() > 1 && overlays[1] && overlays[1]->selection(); }));
    X11Test::pump(100);
    X11Test::saveScreenshot(QStringLiteral("picker-selection"));
    pointerButton(false);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 5000));
    ASSERT_TRUE(*result);
    const QRect drawn(box.topLeft(), box.size() - QSize(1, 1));
    EXPECT_EQ((*result)->size(), drawn.size());
    EXPECT_TRUE(ScreenImages::pixelsOf(**result) == before.copy(drawn));
}

} // namespace
