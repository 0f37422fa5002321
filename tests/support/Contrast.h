#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

// Luminance contrast as WCAG 2 defines it, to tell whether drawn pixels stand out from what is
// behind them (3 to 1 is its minimum for icons and other graphics).
namespace Contrast {

inline double luminance(QRgb color)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color))
        + 0.0722 * linear(qBlue(color));
}

inline double ratio(QRgb first, QRgb second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The share of the pixels of `image` (opaque) that stand out from `background` by at least
// `minimumRatio` to one.
inline double shareStandingOut(const QImage &image, QRgb background, double minimumRatio = 3.0)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    qsizetype count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (ratio(pixels.pixel(x, y), background) >= minimumRatio)
                ++count;
        }
    }
    return double(count) / (qsizetype(pixels.width()) * pixels.height());
}

} // namespace Contrast
