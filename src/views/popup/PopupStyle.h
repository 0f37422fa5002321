#pragma once

#include <QColor>

// Colours of the popup beyond the desktop's shared ones (utilities/DesktopStyle.h).
namespace PopupStyle {
QColor orange();
} // namespace PopupStyle
