#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// A soft shadow: a rounded rectangle of `size` in `color`, blurred by about `blurRadius`
// (a Gaussian of standard deviation blurRadius / 2). The image is larger than `size` by
// `blurRadius` on every side, with the rectangle in its middle.
// Not QGraphicsDropShadowEffect: it would paint the shadow under the translucent card too, and
// it renders the whole popup offscreen and blurs it again on every repaint of any child (each
// streamed chunk); this image is made once per card size and drawn only around the card.
QImage renderBlurredRoundedRect(QSize size, qreal cornerRadius, int blurRadius,
                                const QColor &color);
