#pragma once

#include <QColor>
#include <QPalette>

// Colours of the popup beyond the desktop's shared ones (utilities/DesktopStyle.h).
namespace PopupStyle {
QColor windowBackground(const QPalette &palette);
QColor orange();
} // namespace PopupStyle
