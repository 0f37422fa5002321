#pragma once

class QPoint;
class QScreen;
class QWidget;

// Where the program's own windows open.
namespace WindowPlacement {

// The screen that shows `point` (global coordinates), or the primary one when none does.
QScreen *screenAt(const QPoint &point);
// Moves `window` so that it sits in the middle of the usable area of `screen` (none: stays).
// Before the window is first shown its frame is not known yet: it counts as the window alone.
void centreOnScreen(QWidget &window, const QScreen *screen);

} // namespace WindowPlacement
