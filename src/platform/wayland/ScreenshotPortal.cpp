#include "platform/wayland/ScreenshotPortal.h"

#include <QBuffer>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QImageReader>
#include <QUrl>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// A portal that is there answers a property read at once; it may have to be started first.
constexpr int probeTimeoutMilliseconds = 3000;

bool meansAbsent(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

quint32 ScreenshotPortal::version(const QDBusConnection &bus)
{
    QDBusConnection connection(bus);
    if (!connection.isConnected())
        return 0;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << screenshotInterface << QStringLiteral("version");
    const QDBusMessage reply = connection.call(get, QDBus::Block, probeTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

void ScreenshotPortal::take(Done done, const QDBusConnection &bus)
{
    auto *portal = new ScreenshotPortal(std::move(done), bus);
    QTimer::singleShot(0, portal, &ScreenshotPortal::start);
}

ScreenshotPortal::ScreenshotPortal(Done done, const QDBusConnection &bus)
    : m_bus(bus)
    , m_done(std::move(done))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // Withdraws the question the portal may still be asking the user.
        m_bus.asyncCall(QDBusMessage::createMethodCall(portalService, m_requestPath,
                                                       requestInterface, QStringLiteral("Close")));
        finish({ Outcome::failed, {} });
    });
}

void ScreenshotPortal::start()
{
    if (!m_bus.isConnected())
        return finish({ Outcome::unavailable, {} });
    // The request object's path follows from our name and the token, so its answer can be
    // listened for before the call and cannot slip past.
    const QString token = QStringLiteral("brimlark_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString sender = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    listenOn(portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, screenshotInterface, QStringLiteral("Screenshot"));
    call << QString() // no parent window
         << QVariantMap { { QStringLiteral("handle_token"), token },
                          { QStringLiteral("interactive"), false } };
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &ScreenshotPortal::onCallFinished);
    m_timeout.start(timeoutMilliseconds);
}

void ScreenshotPortal::listenOn(const QString &requestPath)
{
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"),
                         this, SLOT(onResponse(uint, QVariantMap)));
    }
    m_requestPath = requestPath;
    m_bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap)));
}

void ScreenshotPortal::onCallFinished(QDBusPendingCallWatcher *watcher)
{
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    watcher->deleteLater();
    if (reply.isError())
        return finish({ meansAbsent(reply.error()) ? Outcome::unavailable : Outcome::failed, {} });
    // Portals from before handle_token choose the path themselves.
    if (reply.value().path() != m_requestPath)
        listenOn(reply.value().path());
}

void ScreenshotPortal::onResponse(uint response, const QVariantMap &results)
{
    // 0: done; 1: the user said no; 2: the portal could not.
    if (response != 0)
        return finish({ Outcome::failed, {} });
    std::optional<QImage> image = readAndRemove(results.value(QStringLiteral("uri")).toString());
    finish(image ? Result { Outcome::taken, std::move(*image) } : Result { Outcome::failed, {} });
}

void ScreenshotPortal::finish(Result result)
{
    m_timeout.stop();
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"),
                         this, SLOT(onResponse(uint, QVariantMap)));
    }
    if (Done done = std::exchange(m_done, nullptr))
        done(std::move(result));
    deleteLater();
}

std::optional<QImage> ScreenshotPortal::readAndRemove(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    // Not through a link, and never stuck on a pipe someone put there.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // The screen's contents must not outlive this read on disk.
    ::unlink(path.constData());
    QFile file;
    if (status.st_size > maximumFileBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(maximumFileBytes + 1);
    if (bytes.size() > maximumFileBytes)
        return std::nullopt;
    QBuffer buffer(&bytes);
    // Qt's reader refuses images whose pixels would take more than its allocation limit.
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}
