#include "views/menu/PrerenderedIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// `available` shrunk to fit into `wanted`, keeping its shape; never grown.
QSize fitted(const QSize &available, const QSize &wanted)
{
    return available.width() <= wanted.width() && available.height() <= wanted.height()
        ? available
        : available.scaled(wanted, Qt::KeepAspectRatio);
}

} // namespace

PrerenderedIconEngine::PrerenderedIconEngine(QList<QPixmap> pixmaps)
    : m_pixmaps(std::move(pixmaps))
{
    Q_ASSERT(!m_pixmaps.isEmpty());
    std::sort(m_pixmaps.begin(), m_pixmaps.end(), [](const QPixmap &a, const QPixmap &b) {
        return a.width() * a.height() < b.width() * b.height();
    });
}

const QPixmap &PrerenderedIconEngine::nearest(const QSize &size) const
{
    const auto fits = std::find_if(m_pixmaps.cbegin(), m_pixmaps.cend(), [&](const QPixmap &p) {
        return p.width() >= size.width() && p.height() >= size.height();
    });
    return fits != m_pixmaps.cend() ? *fits : m_pixmaps.constLast();
}

QSize PrerenderedIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return fitted(nearest(size).size(), size);
}

QPixmap PrerenderedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const QPixmap &source = nearest(size);
    const QSize target = fitted(source.size(), size);
    QPixmap result = source.size() == target
        ? source
        : source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Normal || mode == QIcon::Active)
        return result;
    // Disabled and selected looks come from the style, as for any other icon.
    const QStyleOption option;
    return QApplication::style()->generatedIconPixmap(mode, result, &option);
}

void PrerenderedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                                  QIcon::State state)
{
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSize shown = drawn.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(rect.topLeft()
                                  + QPoint((rect.width() - shown.width()) / 2,
                                           (rect.height() - shown.height()) / 2),
                              shown),
                        drawn);
}

QList<QSize> PrerenderedIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const QPixmap &pixmap : m_pixmaps)
        sizes.append(pixmap.size());
    return sizes;
}

QString PrerenderedIconEngine::key() const
{
    return QStringLiteral("PrerenderedIconEngine");
}

QIconEngine *PrerenderedIconEngine::clone() const
{
    return new PrerenderedIconEngine(m_pixmaps);
}
