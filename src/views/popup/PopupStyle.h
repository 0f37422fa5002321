#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// Fonts and colours of the popup. Sizes are logical pixels (the popup's "points"); colours
// come from the widget's palette so they follow the desktop's light or dark appearance.
namespace PopupStyle {
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
QColor primaryText(const QPalette &palette);
QColor secondaryText(const QPalette &palette);
QColor windowBackground(const QPalette &palette);
QColor textBackground(const QPalette &palette);
QColor orange();
} // namespace PopupStyle
