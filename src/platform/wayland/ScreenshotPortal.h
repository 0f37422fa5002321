#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>

class QDBusPendingCallWatcher;

// One non-interactive screenshot through the desktop portal (org.freedesktop.portal.Screenshot):
// the call names a request object, whose Response signal carries the URI of the image file the
// portal wrote. The file is read (bounded) and deleted at once.
class ScreenshotPortal : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        taken,
        // No portal on the session bus, or one without a screenshot backend.
        unavailable,
        // The portal or the user said no, it took too long, or its file could not be read.
        failed,
    };
    struct Result
    {
        Outcome outcome;
        QImage image;
    };
    using Done = std::function<void(Result)>;

    // The longest a screenshot may take, a permission question to the user included.
    static constexpr int timeoutMilliseconds = 30000;
    // Larger files are not read: the PNG of an 8K screen stays far below this.
    static constexpr qint64 maximumFileBytes = 256 * 1024 * 1024;

    // The portal's Screenshot interface version, 0 when there is none (bounded wait).
    static quint32 version(const QDBusConnection &bus = QDBusConnection::sessionBus());

    // Takes a screenshot; `done` runs once, on the main thread, never inside this call. The
    // object deletes itself afterwards.
    static void take(Done done, const QDBusConnection &bus = QDBusConnection::sessionBus());

    // The image in the regular file at the local `uri`, which is deleted; none when it is not a
    // regular file, too large or not an image.
    static std::optional<QImage> readAndRemove(const QString &uri);

private Q_SLOTS:
    // Slot by name: QtDBus connects signals of remote objects only this way.
    void onResponse(uint response, const QVariantMap &results);

private:
    ScreenshotPortal(Done done, const QDBusConnection &bus);
    void start();
    void listenOn(const QString &requestPath);
    void onCallFinished(QDBusPendingCallWatcher *watcher);
    void finish(Result result);

    QDBusConnection m_bus;
    Done m_done;
    QString m_requestPath;
    QTimer m_timeout;
};
