#include "views/popup/UserMessageBubble.h"

#include "utilities/BrimlarkColors.h"
#include "views/popup/PopupStyle.h"
#include "views/widgets/DesktopStyle.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

namespace {
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 8;
constexpr qreal cornerRadius = 8;

// Lays `text` out in lines of at most `width`, breaking long words when they do not fit.
QSizeF layOut(QTextLayout &layout, qreal width)
{
    QString text = layout.text();
    layout.setText(text.replace(QLatin1Char('\n'), QChar::LineSeparator));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return { widest, height };
}
} // namespace

UserMessageBubble::UserMessageBubble(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setFont(DesktopStyle::systemFont(13));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void UserMessageBubble::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize UserMessageBubble::textSize(int width) const
{
    QTextLayout layout(m_text, font());
    const QSizeF size = layOut(layout, qMax(1, width - 2 * horizontalPadding));
    return { qCeil(size.width()), qCeil(size.height()) };
}

int UserMessageBubble::heightForWidth(int width) const
{
    return textSize(width).height() + 2 * verticalPadding;
}

QSize UserMessageBubble::sizeHint() const
{
    const QSize natural = textSize(1 << 20);
    return { natural.width() + 2 * horizontalPadding, natural.height() + 2 * verticalPadding };
}

QSize UserMessageBubble::minimumSizeHint() const
{
    return { 2 * horizontalPadding + fontMetrics().averageCharWidth() * 4,
             fontMetrics().height() + 2 * verticalPadding };
}

QRect UserMessageBubble::bubbleRect() const
{
    // Right-aligned: the free space of the row lies to the left of the bubble.
    const QSize text = textSize(width());
    const int bubbleWidth = qMin(width(), text.width() + 2 * horizontalPadding);
    return { width() - bubbleWidth, 0, bubbleWidth, text.height() + 2 * verticalPadding };
}

void UserMessageBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bubble = bubbleRect();
    QColor tint = brimlarkPurple();
    tint.setAlphaF(0.2f);
    QPainterPath path;
    path.addRoundedRect(QRectF(bubble), cornerRadius, cornerRadius);
    painter.fillPath(path, tint);
    painter.setPen(DesktopStyle::primaryText(palette()));
    QTextLayout layout(m_text, font());
    layOut(layout, bubble.width() - 2 * horizontalPadding);
    layout.draw(&painter, QPointF(bubble.x() + horizontalPadding, bubble.y() + verticalPadding));
}

void UserMessageBubble::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
