#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The placement and hit rules of the popup are stated in y-up screen coordinates: the origin
// is the bottom-left corner of the primary screen, y grows upwards, and a rectangle is given
// by its bottom-left corner (minX, minY) and its size (maxX = x + width, maxY = y + height).
// A pixel is named by its bottom-left corner there, just as Qt names it by its top-left one.

// The panel origin (its bottom-left corner) for a panel of `size` beside `pointer`, kept
// inside `visibleFrame` (the primary screen's available area); the pointer itself when there
// is no screen.
QPoint calculatePosition(QSize size, QPoint pointer, const std::optional<QRect> &visibleFrame);

// Points on the left or bottom edge are inside, points on the right or top edge outside.
bool frameContainsPoint(const QRect &frame, QPoint point);

// The one conversion between Qt's global coordinates (top-left origin, y down) and the y-up
// coordinates of the rules above.
class ScreenCoordinates
{
public:
    // `primaryScreenGeometry` in Qt's global coordinates.
    explicit ScreenCoordinates(const QRect &primaryScreenGeometry);
    // From the running application's primary screen; none without a screen.
    static std::optional<ScreenCoordinates> forPrimaryScreen();

    QPoint pointFromQt(QPoint point) const;
    QRect rectFromQt(const QRect &rect) const;
    QRect rectToQt(const QRect &rect) const;

private:
    int m_originX;
    int m_bottom; // Qt y of the line just below the primary screen's last row
};
