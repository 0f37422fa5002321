#include "utilities/BrimlarkColors.h"

QColor brimlarkPurple()
{
    return QColor::fromRgbF(0.55f, 0.35f, 0.85f, 1.0f);
}
