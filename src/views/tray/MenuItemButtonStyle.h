#pragma once

#include <QColor>
#include <QMargins>
#include <QPalette>

class QPainter;
class QRectF;

// The look shared by every entry of the tray popover: the full width, 12 points of padding left
// and right and 6 above and below, and while the pointer is over it a rounded accent-coloured
// background (radius 4, opacity 0.8) with white text; otherwise clear with the primary text
// colour. Pressing looks no different.
namespace MenuItemButtonStyle {

constexpr QMargins padding { 12, 6, 12, 6 };
constexpr qreal cornerRadius = 4;
constexpr qreal hoverOpacity = 0.8;

QColor foreground(bool isHovered, const QPalette &palette);
void paintBackground(QPainter &painter, const QRectF &rect, bool isHovered);

} // namespace MenuItemButtonStyle
