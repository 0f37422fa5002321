#include "views/tray/BrimlarkIcon.h"
#include "utilities/BrimlarkColors.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The colours of the pixels that are drawn at all.
QSet<QRgb> opaqueColors(const QImage &image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colors.insert(pixel & 0xffffff);
        }
    }
    return colors;
}

TEST(BrimlarkIconTest, TheTrayIconIsTheSymbolicIconInTheGivenColourOnly)
{
    for (const QColor foreground : { QColor(0xf2, 0xf2, 0xf2), QColor(0x2e, 0x2e, 0x2e) }) {
        SCOPED_TRACE(foreground.name().toStdString());
        const QIcon icon = BrimlarkIcon::trayIcon(foreground);
        EXPECT_TRUE(icon.isMask());
        for (const int size : { 16, 22, 48 }) {
            const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(size, size));
            EXPECT_EQ(opaqueColors(image), QSet<QRgb> { foreground.rgb() & 0xffffff });
        }
    }
}

TEST(BrimlarkIconTest, TheApplicationIconIsTheWhiteShapeOnTheAccentColour)
{
    const QImage image = BrimlarkIcon::applicationIcon().pixmap(128).toImage().convertToFormat(
        QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner";
    EXPECT_EQ(image.pixel(20, 64), brimlarkPurple().rgb());
    EXPECT_TRUE(opaqueColors(image).contains(0xffffff));
}

// The icons hand out and paint their pixmaps themselves, at their own sizes and at others.
TEST(BrimlarkIconTest, IconsAreDrawnAtAnySizeAndInEveryMode)
{
    for (const QIcon &icon :
         { BrimlarkIcon::trayIcon(QColor(0x2e, 0x2e, 0x2e)), BrimlarkIcon::applicationIcon() }) {
        for (const int size : { 16, 20, 64, 100, 512 }) {
            SCOPED_TRACE(size);
            const QSize wanted(size, size);
            const QSize largest = icon.availableSizes().constLast();
            EXPECT_EQ(icon.pixmap(wanted).size(), wanted.boundedTo(largest));
            QImage canvas(wanted, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            icon.paint(&painter, canvas.rect());
            painter.end();
            EXPECT_GT(qAlpha(canvas.pixel(size / 2, size / 2)), 0) << "nothing drawn";
        }
        // A disabled look comes from the style, as for other icons.
        EXPECT_NE(icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage(),
                  icon.pixmap(QSize(32, 32)).toImage());
    }
}

} // namespace
