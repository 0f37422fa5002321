#include "views/widgets/Divider.h"

#include "views/widgets/DesktopStyle.h"

#include <QPainter>

Divider::Divider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor line = DesktopStyle::primaryText(palette());
    line.setAlphaF(0.12f);
    painter.fillRect(rect(), line);
}
