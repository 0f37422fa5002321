#include "views/widgets/ProminentButton.h"

#include "utilities/BrimlarkColors.h"
#include "views/widgets/DesktopStyle.h"

#include <QPainter>

ProminentButton::ProminentButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(28);
    setMinimumWidth(fontMetrics().horizontalAdvance(DesktopStyle::withoutMnemonic(text)) + 32);
}

void ProminentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = brimlarkPurple();
    if (!isEnabled())
        fill.setAlphaF(0.4f);
    else if (isDown())
        fill = fill.darker(115);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(fill.lighter(140), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 170));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | DesktopStyle::mnemonicTextFlag(*this), text());
}
