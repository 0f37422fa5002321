#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// One non-interactive screenshot through the desktop portal (org.freedesktop.portal.Screenshot).
// Its answer carries the URI of the image file the portal wrote; the file is read (bounded) and
// deleted at once.
class PortalScreenshot
{
public:
    enum class Failure {
        none,
        refused, // the portal or the user said no
        timedOut,
        unreadable, // the portal's file was no picture that could be read
    };
    // The picture, null unless `failure` is none.
    using Done = std::function<void(QImage picture, Failure failure)>;

    // The longest a screenshot may take, a permission question to the user included.
    static constexpr std::chrono::milliseconds timeout { 30000 };
    // Larger files are not read: the PNG of an 8K screen stays far below this.
    static constexpr qint64 maximumFileBytes = 256 * 1024 * 1024;

    // Whether the session's portal offers screenshots (a bounded wait).
    static bool isAvailable(const QDBusConnection &bus = QDBusConnection::sessionBus());
    // `done` runs once, on the main thread, never inside this call.
    static void take(Done done, const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The image in the regular file at the local `uri`, which is deleted; none when it is not a
    // regular file, too large or not an image.
    static std::optional<QImage> readAndRemove(const QString &uri);
};
