#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// A soft shadow: a rounded rectangle of `size` in `color`, blurred by about `blurRadius`
// (a Gaussian of standard deviation blurRadius / 2). The image is larger than `size` by
// `blurRadius` on every side, with the rectangle in its middle.
QImage renderBlurredRoundedRect(QSize size, qreal cornerRadius, int blurRadius,
                                const QColor &color);
