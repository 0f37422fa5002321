#include "views/popup/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>

QPoint calculatePosition(QSize size, QPoint pointer, const std::optional<QRect> &visibleFrame)
{
    if (!visibleFrame)
        return pointer;
    const int minX = visibleFrame->x();
    const int minY = visibleFrame->y();
    const int maxX = minX + visibleFrame->width();
    const int maxY = minY + visibleFrame->height();
    const int w = size.width();
    const int h = size.height();

    // The order matters: on a screen narrower than the panel the left margin wins, and the
    // flip above the pointer happens before the top clamp.
    int x = pointer.x() + 10;
    if (maxX < x + w)
        x = maxX - w - 10;
    int y = pointer.y() - h - 10;
    if (x < minX)
        x = minX + 10;
    if (y < minY)
        y = pointer.y() + 20;
    if (maxY < y + h)
        y = maxY - h - 10;
    return { x, y };
}

bool frameContainsPoint(const QRect &frame, QPoint point)
{
    const bool insideX = point.x() >= frame.x() && point.x() < frame.x() + frame.width();
    const bool insideY = point.y() >= frame.y() && point.y() < frame.y() + frame.height();
    return insideX && insideY;
}

ScreenCoordinates::ScreenCoordinates(const QRect &primaryScreenGeometry)
    : m_originX(primaryScreenGeometry.x())
    , m_bottom(primaryScreenGeometry.y() + primaryScreenGeometry.height())
{ }

std::optional<ScreenCoordinates> ScreenCoordinates::forPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return ScreenCoordinates(screen->geometry());
}

QPoint ScreenCoordinates::pointFromQt(QPoint point) const
{
    // The pixel at Qt row r spans [m_bottom - r - 1, m_bottom - r) going up.
    return { point.x() - m_originX, m_bottom - point.y() - 1 };
}

QRect ScreenCoordinates::rectFromQt(const QRect &rect) const
{
    return { rect.x() - m_originX, m_bottom - rect.y() - rect.height(), rect.width(),
             rect.height() };
}

QRect ScreenCoordinates::rectToQt(const QRect &rect) const
{
    return { rect.x() + m_originX, m_bottom - rect.y() - rect.height(), rect.width(),
             rect.height() };
}
