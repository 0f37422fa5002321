// Cropping a drawn rectangle out of the right screen's frozen image, in device pixels.

#include "views/capture/RegionPicker.h"

#include <gtest/gtest.h>

namespace {

// Every pixel says where it is: red = x, green = y.
QImage coordinateImage(QSize size, qreal devicePixelRatio)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

TEST(RegionPickerTest, CropsInDevicePixelsOfTheScreenDrawnOn)
{
    struct Case
    {
        const char *name;
        QRect screen;
        QSize imageSize;
        qreal ratio;
        QRect selection;
        QRect expectedPixels;
    };
    const QList<Case> cases {
        { "primary at 1x",
          { 0, 0, 200, 100 },
          { 200, 100 },
          1.0,
          { 10, 20, 30, 40 },
          { 10, 20, 30, 40 } },
        // A second screen right of the first, at twice the density.
        { "right screen at 2x",
          { 200, 0, 100, 50 },
          { 200, 100 },
          2.0,
          { 210, 5, 20, 10 },
          { 20, 10, 40, 20 } },
        // Fractional scaling: every device pixel the rectangle touches.
        { "1.5x", { 0, 0, 120, 80 }, { 180, 120 }, 1.5, { 1, 1, 5, 5 }, { 1, 1, 8, 8 } },
        // A drag to the screen's outer border ends at its last pixel.
        { "to the border",
          { 0, 100, 50, 50 },
          { 100, 100 },
          2.0,
          { 40, 140, 10, 10 },
          { 80, 80, 20, 20 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenCapture::FrozenScreen screen { c.screen,
                                                   coordinateImage(c.imageSize, c.ratio) };
        const QImage cropped = RegionPicker::crop(screen, c.selection);
        EXPECT_EQ(cropped.size(), c.expectedPixels.size());
        EXPECT_EQ(cropped.devicePixelRatio(), c.ratio);
        ASSERT_FALSE(cropped.isNull());
        EXPECT_EQ(cropped.pixel(0, 0), qRgb(c.expectedPixels.left(), c.expectedPixels.top(), 0));
        EXPECT_EQ(cropped.pixel(cropped.width() - 1, cropped.height() - 1),
                  qRgb(c.expectedPixels.right(), c.expectedPixels.bottom(), 0));
    }
}

} // namespace
