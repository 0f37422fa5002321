#include "views/tray/SvgIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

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

SvgIconEngine::SvgIconEngine(QByteArray svg, QList<int> sizes)
    : SvgIconEngine(std::make_shared<Drawing>())
{
    Q_ASSERT(!sizes.isEmpty());
    std::sort(sizes.begin(), sizes.end());
    m_drawing->svg = std::move(svg);
    m_drawing->pixmaps.resize(sizes.size());
    m_drawing->sizes = std::move(sizes);
}

SvgIconEngine::SvgIconEngine(std::shared_ptr<Drawing> drawing)
    : m_drawing(std::move(drawing))
{ }

qsizetype SvgIconEngine::nearest(const QSize &size) const
{
    const QList<int> &sizes = m_drawing->sizes;
    const auto fits = std::find_if(sizes.cbegin(), sizes.cend(), [&](int side) {
        return side >= size.width() && side >= size.height();
    });
    return fits != sizes.cend() ? fits - sizes.cbegin() : sizes.size() - 1;
}

const QPixmap &SvgIconEngine::drawn(qsizetype index)
{
    QPixmap &pixmap = m_drawing->pixmaps[index];
    if (pixmap.isNull()) {
        const int side = m_drawing->sizes.at(index);
        QSvgRenderer renderer(m_drawing->svg);
        pixmap = QPixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    return pixmap;
}

QSize SvgIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int side = m_drawing->sizes.at(nearest(size));
    return fitted(QSize(side, side), size);
}

QPixmap SvgIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const QPixmap &source = drawn(nearest(size));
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

void SvgIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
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

QList<QSize> SvgIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const int side : std::as_const(m_drawing->sizes))
        sizes.append(QSize(side, side));
    return sizes;
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("SvgIconEngine");
}

QIconEngine *SvgIconEngine::clone() const
{
    return new SvgIconEngine(m_drawing);
}
