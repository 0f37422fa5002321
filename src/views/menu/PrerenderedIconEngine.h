#pragma once

#include <QIconEngine>
#include <QList>
#include <QPixmap>

// An icon made of pixmaps drawn ahead, at a few sizes, handed out as they are (or scaled from
// the nearest larger one). Qt's own engine puts every pixmap it hands out into the global pixmap
// cache, whose upkeep timer would then wake the otherwise idle program half a minute after
// the tray icon and the window icons were first drawn.
class PrerenderedIconEngine final : public QIconEngine
{
public:
    explicit PrerenderedIconEngine(QList<QPixmap> pixmaps);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    // The smallest pixmap at least `size` in both directions, else the largest.
    const QPixmap &nearest(const QSize &size) const;

    QList<QPixmap> m_pixmaps; // by size, ascending
};
