#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

// Lines of text drawn the way a desktop shows them: DejaVu Sans at `pixelSize`, with a margin.
inline QImage renderedText(const QStringList &lines, int pixelSize, QColor ink = Qt::black,
                           QColor ground = Qt::white)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int margin = pixelSize;
    const int lineHeight = metrics.lineSpacing() * 3 / 2;
    QImage image(width + 2 * margin, int(lines.size()) * lineHeight + 2 * margin,
                 QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(margin, margin + int(i) * lineHeight + metrics.ascent(), lines[i]);
    return image;
}
