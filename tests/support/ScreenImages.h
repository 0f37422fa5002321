#pragma once

#include <QColorSpace>
#include <QImage>
#include <QRect>

#include <cmath>

// Screenshots and captured regions compared pixel by pixel.
namespace ScreenImages {

// Pixels only: a screenshot's PNG is marked sRGB, a grab of the screen is not marked.
inline QImage pixelsOf(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setColorSpace({});
    return pixels;
}

// How many pixels of `region` in `shown` are not those of `original` darkened by `dimming`.
inline qsizetype undimmedPixels(const QImage &shown, const QImage &original, const QRect &region,
                                qreal dimming)
{
    const auto near = [dimming](int value, int before) {
        return std::abs(value - before * (1 - dimming)) <= 2;
    };
    qsizetype count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb now = shown.pixel(x, y);
            const QRgb before = original.pixel(x, y);
            if (!near(qRed(now), qRed(before)) || !near(qGreen(now), qGreen(before))
                || !near(qBlue(now), qBlue(before)))
                ++count;
        }
    }
    return count;
}

} // namespace ScreenImages
