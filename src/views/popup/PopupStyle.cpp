#include "views/popup/PopupStyle.h"

namespace PopupStyle {

QColor orange()
{
    return QColor(255, 149, 0);
}

} // namespace PopupStyle
