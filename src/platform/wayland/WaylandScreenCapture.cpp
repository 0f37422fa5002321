#include "platform/wayland/WaylandScreenCapture.h"

#include "platform/portal/PortalScreenshot.h"
#include "platform/wayland/GnomeShellOverview.h"
#include "platform/wayland/WaylandScreencopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Translated where they are used, in the language the program runs in.
constexpr const char *unavailableMessage = QT_TRANSLATE_NOOP(
    "WaylandScreenCapture",
    "The desktop offers no screenshots to other programs. Install its screenshot "
    "portal (xdg-desktop-portal and the backend for this desktop) and try again.");
constexpr const char *refusedMessage =
    QT_TRANSLATE_NOOP("WaylandScreenCapture",
                      "The desktop did not let Brimlark take a screenshot. If it asked, allow "
                      "screenshots for Brimlark and try again.");
constexpr const char *missingFolderMessage =
    QT_TRANSLATE_NOOP("WaylandScreenCapture",
                      "KDE's screenshot portal can save screenshots only in your pictures folder, "
                      "%1, which does not exist. Create that folder and try again: Brimlark "
                      "deletes every screenshot there as soon as it has read it.");
constexpr const char *unwritableFolderMessage =
    QT_TRANSLATE_NOOP("WaylandScreenCapture",
                      "KDE's screenshot portal can save screenshots only in your pictures folder, "
                      "%1, which is not a folder you can write to. Make it one and try again: "
                      "Brimlark deletes every screenshot there as soon as it has read it.");
constexpr const char *unreadableMessage = QT_TRANSLATE_NOOP(
    "WaylandScreenCapture",
    "The desktop took a screenshot, but Brimlark could not read its picture file.");

QString inLanguage(const char *message)
{
    return QCoreApplication::translate("WaylandScreenCapture", message);
}

QString portalFailureMessage(PortalScreenshot::Failure failure)
{
    switch (failure) {
    case PortalScreenshot::Failure::none:
        break;
    case PortalScreenshot::Failure::refused:
        return WaylandScreenCapture::refusalMessage(
            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    case PortalScreenshot::Failure::timedOut:
        return QCoreApplication::translate(
                   "WaylandScreenCapture",
                   "The desktop did not take the screenshot within %1 seconds. Try "
                   "again.")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(PortalScreenshot::timeout)
                     .count());
    case PortalScreenshot::Failure::unreadable:
        return inLanguage(unreadableMessage);
    }
    return {};
}

} // namespace

WaylandScreenCapture::WaylandScreenCapture(WaylandConnection &connection)
    : m_connection(connection)
{ }

bool WaylandScreenCapture::canCaptureScreen()
{
    return WaylandScreencopy::isAvailable(m_connection) || PortalScreenshot::isAvailable();
}

void WaylandScreenCapture::freezeScreens(FreezeDone done)
{
    // The portal is the desktop's own way, with its permission; screencopy serves the wlroots
    // compositors whose portal offers no screenshots.
    const bool hasPortal = PortalScreenshot::isAvailable();
    if (!hasPortal && WaylandScreencopy::isAvailable(m_connection))
        return freezeThroughScreencopy(std::move(done));
    if (!hasPortal)
        return done({ {}, inLanguage(unavailableMessage) });
    // The picture is of what the user works in, and the picker shows above it.
    GnomeShellOverview::leave(
        [done = std::move(done)]() mutable { freezeThroughPortal(std::move(done)); });
}

void WaylandScreenCapture::freezeThroughPortal(FreezeDone done)
{
    PortalScreenshot::take(
        [done = std::move(done)](const QImage &desktop, PortalScreenshot::Failure failure) {
            if (failure != PortalScreenshot::Failure::none)
                return done({ {}, portalFailureMessage(failure) });
            QList<QRect> geometries;
            for (const QScreen *screen : QGuiApplication::screens())
                geometries.append(screen->geometry());
            QList<FrozenScreen> screens = splitOntoScreens(desktop, geometries);
            const QString problem = screens.isEmpty() ? inLanguage(unreadableMessage) : QString();
            done({ std::move(screens), problem });
        });
}

QString WaylandScreenCapture::refusalMessage(const QString &currentDesktops,
                                             const QString &picturesFolder)
{
    const bool isKde =
        currentDesktops.split(QLatin1Char(':')).contains(QLatin1String("KDE"), Qt::CaseInsensitive);
    if (!isKde || picturesFolder.isEmpty())
        return inLanguage(refusedMessage);
    const QFileInfo folder(picturesFolder);
    if (!folder.exists())
        return inLanguage(missingFolderMessage).arg(picturesFolder);
    if (!folder.isDir() || !folder.isWritable())
        return inLanguage(unwritableFolderMessage).arg(picturesFolder);
    return inLanguage(refusedMessage);
}

void WaylandScreenCapture::freezeThroughScreencopy(FreezeDone done)
{
    WaylandScreencopy::capture(
        m_connection, [done = std::move(done)](QList<WaylandScreencopy::OutputImage> outputs) {
            const QList<QScreen *> screens = QGuiApplication::screens();
            QList<FrozenScreen> frozen;
            for (QScreen *screen : screens) {
                const auto output =
                    std::find_if(outputs.cbegin(), outputs.cend(), [&](const auto &o) {
                        return o.name == screen->name()
                            || (outputs.size() == 1 && screens.size() == 1);
                    });
                if (output == outputs.cend())
                    return done({ {}, inLanguage(refusedMessage) });
                QImage image = output->image;
                image.setDevicePixelRatio(qreal(image.width()) / screen->geometry().width());
                frozen.append({ screen->geometry(), std::move(image) });
            }
            done({ std::move(frozen), {} });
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
    // Pointer events reach the overlay under the pointer in any case; the keyboard comes with
    // the focus, which a compositor that prevents focus stealing may keep from us.
    window.requestActivate();
    return window.isExposed();
}
