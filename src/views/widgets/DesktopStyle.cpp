#include "views/widgets/DesktopStyle.h"

#include <QApplication>

namespace DesktopStyle {

QFont systemFont(qreal points, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(points)));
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

QColor textBackground(const QPalette &palette)
{
    return palette.color(QPalette::Base);
}

} // namespace DesktopStyle
