#include "views/widgets/DesktopStyle.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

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

int mnemonicTextFlag(const QWidget &widget)
{
    return widget.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &widget)
        ? Qt::TextShowMnemonic
        : Qt::TextHideMnemonic;
}

QString withoutMnemonic(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text.at(index) == QLatin1Char('&') && index + 1 < text.size())
            ++index;
        shown.append(text.at(index));
    }
    return shown;
}

void useSecondaryTextOfParent(QWidget &widget)
{
    const QPalette surroundings =
        widget.parentWidget() ? widget.parentWidget()->palette() : QPalette();
    const QColor color = secondaryText(surroundings);
    if (widget.palette().color(QPalette::WindowText) == color)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

} // namespace DesktopStyle
