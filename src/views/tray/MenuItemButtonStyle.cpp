#include "views/tray/MenuItemButtonStyle.h"

#include "utilities/BrimlarkColors.h"
#include "views/widgets/DesktopStyle.h"

#include <QPainter>

namespace MenuItemButtonStyle {

QColor foreground(bool isHovered, const QPalette &palette)
{
    return isHovered ? QColor(Qt::white) : DesktopStyle::primaryText(palette);
}

void paintBackground(QPainter &painter, const QRectF &rect, bool isHovered)
{
    if (!isHovered)
        return;
    QColor fill = brimlarkPurple();
    fill.setAlphaF(float(hoverOpacity));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace MenuItemButtonStyle
