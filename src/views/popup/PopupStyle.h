#pragma once

#include <QColor>
#include <QString>

// Colours of the popup beyond the desktop's shared ones (utilities/DesktopStyle.h).
namespace PopupStyle {
QColor orange();
// A button that is its symbol alone, `size` pixels round: no bezel, but a ring while it has the
// keyboard focus, so a keyboard user sees where Tab went.
QString symbolButtonStyleSheet(int size);
} // namespace PopupStyle
