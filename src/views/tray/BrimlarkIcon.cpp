#include "views/tray/BrimlarkIcon.h"

#include "views/tray/SvgIconEngine.h"

#include <QFile>

namespace {

QByteArray svgResource(const QString &path)
{
    QFile file(path);
    [[maybe_unused]] const bool isOpen = file.open(QIODevice::ReadOnly);
    Q_ASSERT(isOpen);
    return file.readAll();
}

} // namespace

namespace BrimlarkIcon {

QIcon trayIcon()
{
    // Panels never tell an XEmbed icon their colour, and the StatusNotifierItem hosts that
    // would recolour a symbolic icon find it only where it is installed: the icon brings its
    // own contrast instead.
    return QIcon(new SvgIconEngine(svgResource(QStringLiteral(":/tray/TrayIcon.svg")),
                                   { 16, 22, 24, 32, 48, 64 }));
}

QIcon applicationIcon()
{
    // The installed icon itself, so that the windows and the launcher show one drawing; no
    // window shows more than 128 pixels of it.
    return QIcon(new SvgIconEngine(
        svgResource(QStringLiteral(":/data/icons/org.brimlark.Brimlark.svg")), { 32, 64, 128 }));
}

} // namespace BrimlarkIcon
