#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalProbe.h"
#include "platform/portal/PortalRequest.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool PortalScreenshot::isAvailable(const QDBusConnection &bus)
{
    return PortalProbe::probe(bus).screenshot >= 1;
}

void PortalScreenshot::take(Done done, const QDBusConnection &bus)
{
    auto *request = new PortalRequest(bus, timeout);
    QObject::connect(request, &PortalRequest::finished, request,
                     [request, done = std::move(done)](PortalRequest::Outcome outcome,
                                                       const QVariantMap &results) {
                         request->deleteLater();
                         switch (outcome) {
                         case PortalRequest::Outcome::success:
                             break;
                         case PortalRequest::Outcome::timedOut:
                             return done({}, Failure::timedOut);
                         case PortalRequest::Outcome::cancelled:
                         case PortalRequest::Outcome::failed:
                             return done({}, Failure::refused);
                         }
                         std::optional<QImage> picture =
                             readAndRemove(results.value(QStringLiteral("uri")).toString());
                         if (!picture)
                             return done({}, Failure::unreadable);
                         done(std::move(*picture), Failure::none);
                     });
    request->start(PortalNames::screenshot, QStringLiteral("Screenshot"),
                   { QString() }, // no parent window
                   { { QStringLiteral("interactive"), false } });
}

std::optional<QImage> PortalScreenshot::readAndRemove(const QString &uri)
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
