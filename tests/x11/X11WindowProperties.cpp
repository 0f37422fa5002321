#include "X11WindowProperties.h"

#include "X11TestSupport.h"

#include <QRegularExpression>
#include <QWidget>

namespace X11WindowProperties {

namespace {

QString xprop(const QWidget &window, const QString &property)
{
    return QString::fromUtf8(
        X11Test::run(QStringLiteral("xprop"),
                     { QStringLiteral("-id"), QString::number(window.winId()), property }));
}

std::optional<QSize> hintedSize(const QString &hints, const char *which)
{
    const QRegularExpression pattern(
        QStringLiteral("program specified %1 size: (\\d+) by (\\d+)").arg(QLatin1String(which)));
    const QRegularExpressionMatch match = pattern.match(hints);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

QRect clientGeometry(const QWidget &window)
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

std::optional<QMargins> frameExtents(const QWidget &window)
{
    const QRegularExpression pattern(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch match =
        pattern.match(xprop(window, QStringLiteral("_NET_FRAME_EXTENTS")));
    if (!match.hasMatch())
        return std::nullopt;
    const QMargins extents(match.captured(1).toInt(), match.captured(3).toInt(),
                           match.captured(2).toInt(), match.captured(4).toInt());
    if (extents.isNull())
        return std::nullopt;
    return extents;
}

QRect frameGeometry(const QWidget &window)
{
    return clientGeometry(window).marginsAdded(frameExtents(window).value_or(QMargins()));
}

SizeHints sizeHints(const QWidget &window)
{
    const QString hints = xprop(window, QStringLiteral("WM_NORMAL_HINTS"));
    return { hintedSize(hints, "minimum"), hintedSize(hints, "maximum") };
}

QString windowType(const QWidget &window)
{
    const QRegularExpression pattern(QStringLiteral("_NET_WM_WINDOW_TYPE_(\\w+)"));
    return pattern.match(xprop(window, QStringLiteral("_NET_WM_WINDOW_TYPE"))).captured(1);
}

quint64 transientFor(const QWidget &window)
{
    const QRegularExpression pattern(QStringLiteral("window id # (0x[0-9a-f]+)"));
    const QString id = pattern.match(xprop(window, QStringLiteral("WM_TRANSIENT_FOR"))).captured(1);
    return id.toULongLong(nullptr, 16);
}

} // namespace X11WindowProperties
