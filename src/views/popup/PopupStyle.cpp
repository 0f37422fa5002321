#include "views/popup/PopupStyle.h"

namespace PopupStyle {

QColor orange()
{
    return QColor(255, 149, 0);
}

QString symbolButtonStyleSheet(int size)
{
    return QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                          "QToolButton:focus { border: 1px solid palette(highlight);"
                          " border-radius: %1px; }")
        .arg(size / 2);
}

} // namespace PopupStyle
