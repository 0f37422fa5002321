#include "views/markdown/QuoteBlockView.h"

#include "views/widgets/DesktopStyle.h"

#include <QEvent>
#include <QPainter>

QuoteBlockView::QuoteBlockView(const QList<MarkdownBlock> &blocks, QWidget *parent)
    : BlockStackView(parent)
{
    applyColor();
    applyMargins();
    setBlocks(blocks);
}

QRect QuoteBlockView::barRect() const
{
    const int x = isRightToLeft() ? width() - barWidth : 0;
    return { x, 0, barWidth, height() };
}

void QuoteBlockView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawRoundedRect(barRect(), barWidth / 2.0, barWidth / 2.0);
}

void QuoteBlockView::applyColor()
{
    // The blocks inside draw their text in the window text colour, dimmed here.
    DesktopStyle::useSecondaryTextOfParent(*this);
}

void QuoteBlockView::applyMargins()
{
    const int inset = barWidth + barSpacing;
    setContentsMargins(isRightToLeft() ? 0 : inset, 0, isRightToLeft() ? inset : 0, 0);
}

void QuoteBlockView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColor();
    else if (event->type() == QEvent::LayoutDirectionChange)
        applyMargins();
    BlockStackView::changeEvent(event);
}
