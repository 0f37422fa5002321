#include "views/popup/PopupStyle.h"

#include <QApplication>

namespace PopupStyle {

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QColor primaryText(const QPalette &palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondaryText(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

QColor windowBackground(const QPalette &palette)
{
    return palette.color(QPalette::Window);
}

QColor textBackground(const QPalette &palette)
{
    return palette.color(QPalette::Base);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

} // namespace PopupStyle
