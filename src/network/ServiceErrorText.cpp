#include "network/ServiceErrorText.h"

#include "models/StreamChunkDecoder.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

constexpr qsizetype maxShownLength = 1000;

// Retry-After is a number of seconds or an HTTP date.
std::optional<QString> retryHint(const QByteArray &retryAfter, const QDateTime &now)
{
    const QByteArray value = retryAfter.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    qint64 seconds = value.toLongLong(&isNumber);
    if (!isNumber) {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
        if (!when.isValid())
            return std::nullopt;
        seconds = now.secsTo(when);
    }
    if (seconds <= 0)
        return QCoreApplication::translate("ServiceErrorText", "Try again now.");
    if (seconds < 120)
        return QCoreApplication::translate("ServiceErrorText", "Try again in %n second(s).",
                                           nullptr, int(seconds));
    if (seconds < 2 * 3600) {
        const int minutes = int(seconds + 59) / 60;
        return QCoreApplication::translate("ServiceErrorText", "Try again in %n minute(s).",
                                           nullptr, minutes);
    }
    return QCoreApplication::translate("ServiceErrorText", "Try again after %1.")
        .arg(QLocale::c().toString(now.addSecs(seconds).toLocalTime(), QStringLiteral("HH:mm")));
}

} // namespace

QString newKeyHint()
{
    return QCoreApplication::translate(
        "ServiceErrorText", "Set a new API key from the Brimlark icon in the system tray.");
}

std::optional<QString> serviceErrorMessage(QByteArrayView body)
{
    StreamChunkDecoder decoder;
    const StreamChunkDecoder::Chunk *chunk =
        decoder.decode(body, StreamChunkDecoder::InvalidUtf8::becomesReplacementCharacter);
    if (!chunk || !chunk->error)
        return std::nullopt;
    return *chunk->error;
}

QString boundedServiceText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= maxShownLength)
        return trimmed;
    qsizetype cut = maxShownLength;
    if (trimmed.at(cut).isLowSurrogate())
        --cut;
    return trimmed.left(cut) + QChar(0x2026);
}

QString serviceErrorDetails(int status, std::optional<QByteArrayView> wholeBody,
                            const QByteArray &retryAfter, bool isCustomServer, const QDateTime &now)
{
    QStringList lines;
    if (wholeBody) {
        if (const std::optional<QString> message = serviceErrorMessage(*wholeBody)) {
            const QString shown = boundedServiceText(*message);
            if (!shown.isEmpty())
                lines << shown;
        }
    }
    if (status == 401)
        lines << newKeyHint();
    if (status == 429) {
        if (const std::optional<QString> hint = retryHint(retryAfter, now))
            lines << *hint;
    }
    if (status == 404 && isCustomServer)
        lines << QCoreApplication::translate("ServiceErrorText",
                                             "Check the server URL and model in the settings.");
    return lines.join(QLatin1Char('\n'));
}
