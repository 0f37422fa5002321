// The portal's screenshot file as the program takes it over, and the desktop's picture cut into
// the screens, without a compositor.

#include "platform/portal/PortalScreenshot.h"
#include "platform/wayland/WaylandScreenCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class PortalScreenshotFileTest : public testing::Test
{
protected:
    QString path(const char *name) const { return m_folder.filePath(QLatin1String(name)); }
    static QString uriOf(const QString &file) { return QUrl::fromLocalFile(file).toString(); }

    QString writePicture(const char *name) const
    {
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(path(name), "PNG"));
        return path(name);
    }

    QTemporaryDir m_folder;
};

TEST_F(PortalScreenshotFileTest, APictureIsReadAndItsFileDeleted)
{
    const QString file = writePicture("out.png");
    const std::optional<QImage> image = PortalScreenshot::readAndRemove(uriOf(file));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 32));
    EXPECT_EQ(image->pixelColor(10, 10), QColor(Qt::darkCyan));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(PortalScreenshotFileTest, WhatIsNotARegularFileIsLeftAlone)
{
    const QString target = writePicture("target.png");
    ASSERT_TRUE(QFile::link(target, path("link.png")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.png")));
    for (const char *name : { "link.png", "pipe.png", "folder.png" }) {
        SCOPED_TRACE(name);
        // A pipe nobody writes to must not hold the read up.
        EXPECT_FALSE(PortalScreenshot::readAndRemove(uriOf(path(name))));
        EXPECT_TRUE(QFileInfo(path(name)).exists() || QFileInfo(path(name)).isSymLink());
    }
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(PortalScreenshotFileTest, OnlyALocalFileUriIsRead)
{
    const QString file = writePicture("out.png");
    const QString uris[] = {
        QStringLiteral("https://example.org") + file,
        QStringLiteral("file://elsewhere") + file,
        file, // a bare path is no URI
        QStringLiteral("out.png"),
        QString(),
    };
    for (const QString &uri : uris) {
        SCOPED_TRACE(qPrintable(uri));
        EXPECT_FALSE(PortalScreenshot::readAndRemove(uri));
    }
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(PortalScreenshotFileTest, AFileTooLargeOrNoPictureGivesNoneAndIsStillDeleted)
{
    QFile large(path("large.png"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(PortalScreenshot::maximumFileBytes + 1)); // sparse
    large.close();
    QFile text(path("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const char *name : { "large.png", "text.png" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PortalScreenshot::readAndRemove(uriOf(path(name))));
        EXPECT_FALSE(QFileInfo::exists(path(name)));
    }
}

TEST_F(PortalScreenshotFileTest, KdesRefusalNamesAPicturesFolderItCannotSaveIn)
{
    const QString refused = QStringLiteral("The desktop did not let Brimlark take a screenshot. "
                                           "If it asked, allow screenshots for Brimlark and try "
                                           "again.");
    const QString missing = path("Pictures");
    const QString file = writePicture("Bilder");
    const struct
    {
        const char *desktops;
        QString folder;
        QString message;
    } cases[] = {
        { "KDE", missing,
          QStringLiteral("KDE's screenshot portal can save screenshots only in your pictures "
                         "folder, %1, which does not exist. Create that folder and try again: "
                         "Brimlark deletes every screenshot there as soon as it has read it.")
              .arg(missing) },
        { "KDE", file,
          QStringLiteral("KDE's screenshot portal can save screenshots only in your pictures "
                         "folder, %1, which is not a folder you can write to. Make it one and try "
                         "again: Brimlark deletes every screenshot there as soon as it has read "
                         "it.")
              .arg(file) },
        // The folder is fine: the refusal has another cause.
        { "KDE", m_folder.path(), refused },
        // Other desktops' portals keep their pictures elsewhere.
        { "GNOME", missing, refused },
        { "", missing, refused },
    };
    for (const auto &[desktops, folder, message] : cases) {
        SCOPED_TRACE(desktops);
        SCOPED_TRACE(qPrintable(folder));
        EXPECT_EQ(WaylandScreenCapture::refusalMessage(QLatin1String(desktops), folder), message);
    }
    EXPECT_FALSE(QFileInfo::exists(missing)) << "only named, never made";
}

TEST(WaylandScreenCaptureTest, TheDesktopsPictureIsCutIntoTheScreensAtItsScale)
{
    // Two screens side by side, rendered at twice their logical size.
    QImage desktop(400, 100, QImage::Format_RGB32);
    desktop.fill(Qt::red);
    for (int y = 0; y < 100; ++y) {
        for (int x = 200; x < 400; ++x)
            desktop.setPixelColor(x, y, Qt::blue);
    }
    const QList<QRect> geometries { QRect(0, 0, 100, 50), QRect(100, 0, 100, 50) };
    const QList<ScreenCapture::FrozenScreen> screens =
        WaylandScreenCapture::splitOntoScreens(desktop, geometries);
    ASSERT_EQ(screens.size(), 2);
    const QColor colours[] = { Qt::red, Qt::blue };
    for (qsizetype i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screens[i].geometry, geometries[i]);
        EXPECT_EQ(screens[i].image.size(), QSize(200, 100));
        EXPECT_EQ(screens[i].image.devicePixelRatio(), 2.0);
        EXPECT_EQ(screens[i].image.pixelColor(0, 0), colours[i]);
        EXPECT_EQ(screens[i].image.pixelColor(199, 99), colours[i]);
    }
    EXPECT_TRUE(WaylandScreenCapture::splitOntoScreens(QImage(), geometries).isEmpty());
    EXPECT_TRUE(WaylandScreenCapture::splitOntoScreens(desktop, {}).isEmpty());
}

} // namespace
