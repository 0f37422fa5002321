#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>

class QPainter;
class QWidget;

// The rounded card our floating windows are drawn on: a light material between the text and
// the window colours, a band of window colour behind the header, a faint outline, and a soft
// shadow around it where a compositor can show one.
class CardBackdrop
{
public:
    // With a translucent border holding the shadow, which needs a compositing manager, or as
    // an opaque window cut to the card's shape.
    enum class Kind { composited, opaque };

    CardBackdrop(Kind kind, qreal cornerRadius);

    Kind kind() const { return m_kind; }
    // The room the shadow needs around the card.
    static QMargins shadowMargins();

    // Paints the whole of `widget`; the header band ends above `headerBottom`.
    void paint(QPainter &painter, const QWidget &widget, const QRect &card, int headerBottom);

private:
    const QImage &shadowImage(QSize cardSize);

    Kind m_kind;
    qreal m_cornerRadius;
    QImage m_shadow;
};
