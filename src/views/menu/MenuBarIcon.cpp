#include "views/menu/MenuBarIcon.h"

#include "utilities/BrimlarkColors.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// 22 × 22, drawn with the colour put in for COLOR.
constexpr const char *glyphSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 22 22">
<path d="M4.5 3h13A2.5 2.5 0 0 1 20 5.5v8a2.5 2.5 0 0 1-2.5 2.5H11l-4.5 3.5V16h-2A2.5 2.5 0 0 1 2 13.5v-8A2.5 2.5 0 0 1 4.5 3z"
 fill="none" stroke="COLOR" stroke-width="1.7" stroke-linejoin="round"/>
<path d="M11 5.2l1.15 2.75 2.75 1.15-2.75 1.15L11 13l-1.15-2.75L7.1 9.1l2.75-1.15z" fill="COLOR"/>
</svg>)";

QPixmap renderGlyph(const QColor &color, int size, const QColor &background = Qt::transparent)
{
    QByteArray svg(glyphSvg);
    svg.replace("COLOR", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF glyphRect(0, 0, size, size);
    if (background.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(
            glyphRect.adjusted(size * 0.04, size * 0.04, -size * 0.04, -size * 0.04), size * 0.22,
            size * 0.22);
        glyphRect.adjust(size * 0.18, size * 0.18, -size * 0.18, -size * 0.18);
    }
    renderer.render(&painter, glyphRect);
    return pixmap;
}

} // namespace

namespace MenuBarIcon {

QIcon trayIcon(const QColor &foreground)
{
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64 })
        icon.addPixmap(renderGlyph(foreground, size));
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
    QIcon icon;
    for (int size : { 32, 64, 128, 256 })
        icon.addPixmap(renderGlyph(Qt::white, size, brimlarkPurple()));
    return icon;
}

} // namespace MenuBarIcon
