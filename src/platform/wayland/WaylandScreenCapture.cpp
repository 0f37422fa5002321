#include "platform/wayland/WaylandScreenCapture.h"

#include "platform/wayland/ScreenshotPortal.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const QString unavailableMessage =
    QStringLiteral("The desktop offers no screenshots to other programs. Install its screenshot "
                   "portal (xdg-desktop-portal and the backend for this desktop) and try again.");
const QString refusedMessage =
    QStringLiteral("The desktop did not let Brimlark take a screenshot. If it asked, allow "
                   "screenshots for Brimlark and try again.");

} // namespace

bool WaylandScreenCapture::canCaptureScreen()
{
    return ScreenshotPortal::version() > 0;
}

void WaylandScreenCapture::freezeScreens(FreezeDone done)
{
    ScreenshotPortal::take([done = std::move(done)](ScreenshotPortal::Result result) {
        switch (result.outcome) {
        case ScreenshotPortal::Outcome::taken: {
            QList<QRect> geometries;
            for (const QScreen *screen : QGuiApplication::screens())
                geometries.append(screen->geometry());
            QList<FrozenScreen> screens = splitOntoScreens(result.image, geometries);
            const QString failure = screens.isEmpty() ? refusedMessage : QString();
            return done({ std::move(screens), failure });
        }
        case ScreenshotPortal::Outcome::unavailable:
            return done({ {}, unavailableMessage });
        case ScreenshotPortal::Outcome::failed:
            return done({ {}, refusedMessage });
        }
    });
}

QList<ScreenCapture::FrozenScreen>
WaylandScreenCapture::splitOntoScreens(const QImage &desktop, const QList<QRect> &screenGeometries)
{
    QRect layout;
    for (const QRect &geometry : screenGeometries)
        layout = layout.united(geometry);
    if (desktop.isNull() || layout.isEmpty())
        return {};
    // The portal renders the layout at the largest output scale.
    const qreal scaleX = qreal(desktop.width()) / layout.width();
    const qreal scaleY = qreal(desktop.height()) / layout.height();
    QList<FrozenScreen> screens;
    for (const QRect &geometry : screenGeometries) {
        const QRect local = geometry.translated(-layout.topLeft());
        const QRect pixels(qRound(local.x() * scaleX), qRound(local.y() * scaleY),
                           qRound(local.width() * scaleX), qRound(local.height() * scaleY));
        QImage image = desktop.copy(pixels);
        image.setDevicePixelRatio(scaleX);
        screens.append({ geometry, std::move(image) });
    }
    return screens;
}

void WaylandScreenCapture::showCovering(QWidget &overlay)
{
    // The compositor makes a window fullscreen on the output it is on when it maps.
    overlay.winId();
    if (QScreen *screen = QGuiApplication::screenAt(overlay.geometry().center()))
        overlay.windowHandle()->setScreen(screen);
    overlay.showFullScreen();
}

bool WaylandScreenCapture::grabInput(QWindow &window)
{
    if (!window.isActive())
        window.requestActivate();
    return window.isActive();
}
