#include "services/ReleaseFeed.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::optional<ReleaseFeed> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

bool isAcceptableDownloadPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty() && url.userInfo().isEmpty();
}

std::optional<ReleaseFeed> ReleaseFeed::parse(QByteArrayView bytes, QString *error)
{
    if (bytes.size() > maximumBytes)
        return fail(
            error,
            QCoreApplication::translate("ReleaseFeed", "The update feed is larger than %1 KiB.")
                .arg(maximumBytes / 1024));
    QJsonParseError jsonError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !document.isObject())
        return fail(
            error,
            QCoreApplication::translate("ReleaseFeed", "The update feed is not a JSON object."));
    const QJsonObject object = document.object();

    const QJsonValue version = object.value(QStringLiteral("version"));
    const std::optional<VersionNumber> number =
        version.isString() ? VersionNumber::parse(version.toString()) : std::nullopt;
    if (!number)
        return fail(
            error,
            QCoreApplication::translate("ReleaseFeed", "The update feed names no valid version."));

    const QJsonValue page = object.value(QStringLiteral("downloadPage"));
    const QUrl url(page.toString(), QUrl::StrictMode);
    if (!page.isString() || !isAcceptableDownloadPage(url))
        return fail(
            error,
            QCoreApplication::translate("ReleaseFeed",
                                        "The update feed's download page is not an http or https "
                                        "address."));

    const QJsonValue notes = object.value(QStringLiteral("notes"));
    if (!notes.isUndefined() && !notes.isNull() && !notes.isString())
        return fail(
            error,
            QCoreApplication::translate("ReleaseFeed", "The update feed's notes are not text."));
    return ReleaseFeed { *number, url, notes.toString().left(maximumNotesLength) };
}
