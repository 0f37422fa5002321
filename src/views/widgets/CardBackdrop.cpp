#include "views/widgets/CardBackdrop.h"

#include "views/widgets/DesktopStyle.h"
#include "views/widgets/ShadowRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
constexpr int shadowBlurRadius = 16;
constexpr int shadowOffsetY = 8;
constexpr float shadowOpacity = 0.15f;
constexpr float materialOpacity = 0.95f;
} // namespace

CardBackdrop::CardBackdrop(Kind kind, qreal cornerRadius)
    : m_kind(kind)
    , m_cornerRadius(cornerRadius)
{ }

QMargins CardBackdrop::shadowMargins()
{
    return { shadowBlurRadius, shadowBlurRadius - shadowOffsetY, shadowBlurRadius,
             shadowBlurRadius + shadowOffsetY };
}

const QImage &CardBackdrop::shadowImage(QSize cardSize)
{
    const QSize imageSize = cardSize + QSize(2 * shadowBlurRadius, 2 * shadowBlurRadius);
    if (m_shadow.size() != imageSize) {
        m_shadow = renderBlurredRoundedRect(cardSize, m_cornerRadius, shadowBlurRadius,
                                            QColor::fromRgbF(0, 0, 0, shadowOpacity));
    }
    return m_shadow;
}

void CardBackdrop::paint(QPainter &painter, const QWidget &widget, const QRect &card,
                         int headerBottom)
{
    const QPalette &palette = widget.palette();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), m_cornerRadius, m_cornerRadius);

    const QColor window = palette.color(QPalette::Window);
    if (m_kind == Kind::composited) {
        // The shadow around the card, not under it: the card is translucent.
        painter.save();
        QPainterPath outside;
        outside.addRect(QRectF(widget.rect()));
        painter.setClipPath(outside.subtracted(shape));
        painter.drawImage(card.topLeft()
                              - QPoint(shadowBlurRadius, shadowBlurRadius - shadowOffsetY),
                          shadowImage(card.size()));
        painter.restore();
    } else {
        // Without a compositor the window's corners outside the card are cut away by a mask;
        // what is left of them still gets the card's colour.
        painter.fillRect(widget.rect(), window);
    }

    // A light translucent material between the text and the window background colours, so
    // the header's band of window colour stands out from it.
    const QColor base = DesktopStyle::textBackground(palette);
    QColor material =
        QColor::fromRgbF((base.redF() + window.redF()) / 2, (base.greenF() + window.greenF()) / 2,
                         (base.blueF() + window.blueF()) / 2);
    material.setAlphaF(m_kind == Kind::composited ? materialOpacity : 1.0f);
    painter.fillPath(shape, material);

    painter.save();
    painter.setClipPath(shape);
    QColor headerBackground = window;
    headerBackground.setAlphaF(0.5f);
    painter.fillRect(QRect(card.left(), card.top(), card.width(), headerBottom - card.top()),
                     headerBackground);
    painter.restore();

    QColor outline = DesktopStyle::primaryText(palette);
    outline.setAlphaF(0.1f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius,
                            m_cornerRadius);
}
