#pragma once

#include <QByteArray>
#include <QIconEngine>
#include <QList>
#include <QPixmap>

#include <memory>

// An icon drawn from an SVG at a few fixed sizes, each when it is first asked for, and kept;
// other sizes are scaled from the nearest larger one. A program that never shows a window then
// never draws its large window icons. Qt's own engines put every pixmap they hand out into the
// global pixmap cache, whose upkeep timer would wake the otherwise idle program half a minute
// after the tray icon and the window icons were first drawn.
class SvgIconEngine final : public QIconEngine
{
public:
    // `sizes` in pixels, square.
    SvgIconEngine(QByteArray svg, QList<int> sizes);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    struct Drawing
    {
        QByteArray svg;
        QList<int> sizes; // ascending
        QList<QPixmap> pixmaps; // by size; null until drawn
    };

    explicit SvgIconEngine(std::shared_ptr<Drawing> drawing);
    // The index of the smallest size at least `size` in both directions, else of the largest.
    qsizetype nearest(const QSize &size) const;
    const QPixmap &drawn(qsizetype index);

    // Shared by clones: they draw the same pixmaps.
    std::shared_ptr<Drawing> m_drawing;
};
