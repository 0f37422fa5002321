#include "views/popup/PopupStyle.h"

#include <QApplication>

namespace PopupStyle {

QColor windowBackground(const QPalette &palette)
{
    return palette.color(QPalette::Window);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

} // namespace PopupStyle
