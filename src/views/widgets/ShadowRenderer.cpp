#include "views/widgets/ShadowRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {
// One running-sum box blur of the alpha bytes along one direction.
void boxBlur(std::vector<int> &alpha, int width, int height, int radius, bool horizontal)
{
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int stride = horizontal ? 1 : width;
    const int window = 2 * radius + 1;
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const int start = horizontal ? l * width : l;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = alpha[size_t(start + i * stride)];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            alpha[size_t(start + i * stride)] = sum / window;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < length ? line[size_t(entering)] : 0)
                - (leaving >= 0 ? line[size_t(leaving)] : 0);
        }
    }
}
} // namespace

QImage renderBlurredRoundedRect(QSize size, qreal cornerRadius, int blurRadius,
                                const QColor &shadowColor)
{
    const QSize imageSize = size + QSize(2 * blurRadius, 2 * blurRadius);
    QImage mask(imageSize, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(blurRadius, blurRadius), QSizeF(size)), cornerRadius,
                            cornerRadius);
        painter.fillPath(path, Qt::black);
    }

    const int width = imageSize.width();
    const int height = imageSize.height();
    std::vector<int> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = row[x];
    }
    // Three box passes per direction approximate a Gaussian; a box of width 2r + 1 repeated
    // three times has a standard deviation of about r.
    const int boxRadius = qMax(1, blurRadius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, width, height, boxRadius, true);
        boxBlur(alpha, width, height, boxRadius, false);
    }

    QImage shadow(imageSize, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = shadowColor.rgba();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = alpha[size_t(y * width + x)] * qAlpha(base) / 255;
            row[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), a));
        }
    }
    return shadow;
}
