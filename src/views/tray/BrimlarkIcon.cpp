#include "views/tray/BrimlarkIcon.h"

#include "views/tray/SvgIconEngine.h"

#include <QFile>

namespace {

// The installed icons themselves, so the tray, the windows and the launcher show one drawing.
QByteArray iconSvg(const char *name)
{
    QFile file(QStringLiteral(":/data/icons/%1.svg").arg(QLatin1String(name)));
    [[maybe_unused]] const bool isOpen = file.open(QIODevice::ReadOnly);
    Q_ASSERT(isOpen);
    return file.readAll();
}

} // namespace

namespace BrimlarkIcon {

QIcon trayIcon(const QColor &foreground)
{
    // The symbolic icon is drawn in the colour that desktops replace with the panel's.
    QByteArray svg = iconSvg("org.brimlark.Brimlark-symbolic");
    svg.replace("#2e3436", foreground.name(QColor::HexRgb).toLatin1());
    QIcon icon(new SvgIconEngine(svg, { 16, 22, 24, 32, 48, 64 }));
    icon.setIsMask(true);
    return icon;
}

QColor foregroundFor(const QPalette &palette)
{
    // Panels follow the theme: a dark window background means a dark panel.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? QColor(0xf2, 0xf2, 0xf2)
                                                              : QColor(0x2e, 0x2e, 0x2e);
}

QIcon applicationIcon()
{
    // Window icons and the About window's picture; no window shows more than 128 pixels of it.
    return QIcon(new SvgIconEngine(iconSvg("org.brimlark.Brimlark"), { 32, 64, 128 }));
}

} // namespace BrimlarkIcon
