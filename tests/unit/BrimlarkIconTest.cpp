#include "views/tray/BrimlarkIcon.h"
#include "support/Contrast.h"
#include "support/DarkPalette.h"
#include "utilities/BrimlarkColors.h"

#include <QApplication>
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

// The tray icon on panels from white to black, drawn while the application's own palette is
// light and while it is dark: a fair share of it always stands out by the 3:1 that graphics need.
TEST(BrimlarkIconTest, TheTrayIconStandsOutFromLightAndDarkPanelsWhateverThePalette)
{
    const QPalette lightPalette = QApplication::palette();
    const QRgb panels[] = {
        0xffffff, // white
        0xd6d6d6, // GTK's light grey, trayer's default
        0x808080, // mid grey
        0x3c3c3c, // Xfce's dark panels, Adwaita-dark
        0x000000, // GNOME's top bar
    };
    for (const QPalette &palette : { lightPalette, darkPalette() }) {
        QApplication::setPalette(palette);
        const QIcon icon = BrimlarkIcon::trayIcon();
        for (const QRgb panel : panels) {
            for (const int size : { 16, 22, 24, 32 }) {
                SCOPED_TRACE(testing::Message() << "panel " << std::hex << panel << std::dec << ", "
                                                << size << " px, palette window "
                                                << qPrintable(palette.window().color().name()));
                QImage drawn(size, size, QImage::Format_RGB32);
                drawn.fill(panel);
                QPainter painter(&drawn);
                icon.paint(&painter, drawn.rect());
                painter.end();
                EXPECT_GE(Contrast::shareStandingOut(drawn, panel), 0.15);
            }
        }
    }
    QApplication::setPalette(lightPalette);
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
    for (const QIcon &icon : { BrimlarkIcon::trayIcon(), BrimlarkIcon::applicationIcon() }) {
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
