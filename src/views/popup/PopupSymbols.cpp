#include "views/popup/PopupSymbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <functional>

namespace {
// Fallback drawings work on a 24 × 24 canvas; shapes cut out of a filled symbol are cleared.
using SymbolDrawing = void (*)(QPainter &painter, const QColor &color);

void cutOut(QPainter &painter, const QPainterPath &path, qreal width)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.strokePath(path, QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

// A filled disc with `mark` cut out of it, as the ".circle.fill" symbols are drawn.
void drawDiscWithCutOut(QPainter &painter, const QColor &color, const QPainterPath &mark)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 22, 22));
    cutOut(painter, mark, 2.4);
}

void drawCloseCircle(QPainter &painter, const QColor &color)
{
    QPainterPath cross;
    cross.moveTo(8, 8);
    cross.lineTo(16, 16);
    cross.moveTo(16, 8);
    cross.lineTo(8, 16);
    drawDiscWithCutOut(painter, color, cross);
}

void drawWarningTriangle(QPainter &painter, const QColor &color)
{
    QPainterPath triangle;
    triangle.moveTo(12, 2.5);
    triangle.lineTo(22.5, 21);
    triangle.lineTo(1.5, 21);
    triangle.closeSubpath();
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(triangle);
    QPainterPath mark;
    mark.moveTo(12, 8.5);
    mark.lineTo(12, 14);
    cutOut(painter, mark, 2.4);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(12, 17.6), 1.35, 1.35);
    painter.restore();
}

void drawSendCircle(QPainter &painter, const QColor &color)
{
    QPainterPath arrow;
    arrow.moveTo(12, 17.5);
    arrow.lineTo(12, 7);
    arrow.moveTo(7.5, 11.5);
    arrow.lineTo(12, 7);
    arrow.lineTo(16.5, 11.5);
    drawDiscWithCutOut(painter, color, arrow);
}

void drawCheckmark(QPainter &painter, const QColor &color)
{
    QPainterPath check;
    check.moveTo(4, 12.5);
    check.lineTo(9.5, 18);
    check.lineTo(20, 6);
    painter.strokePath(check, QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawDocuments(QPainter &painter, const QColor &color)
{
    const QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(8, 7, 12, 15), 2.5, 2.5);
    QPainterPath back;
    back.moveTo(5, 17);
    back.lineTo(5, 4.5);
    back.quadTo(5, 2, 7.5, 2);
    back.lineTo(15, 2);
    painter.strokePath(back, pen);
}

void drawCheckmarkCircle(QPainter &painter, const QColor &color)
{
    QPainterPath check;
    check.moveTo(7, 12.5);
    check.lineTo(10.5, 16);
    check.lineTo(17, 8.5);
    drawDiscWithCutOut(painter, color, check);
}

void drawEye(QPainter &painter, const QColor &color, bool isCrossed)
{
    const QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPainterPath outline;
    outline.moveTo(2, 12);
    outline.quadTo(12, 1, 22, 12);
    outline.quadTo(12, 23, 2, 12);
    painter.strokePath(outline, pen);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 12), 3.4, 3.4);
    if (!isCrossed)
        return;
    QPainterPath slash;
    slash.moveTo(4, 3);
    slash.lineTo(20, 21);
    cutOut(painter, slash, 4.2);
    painter.strokePath(slash, pen);
}

void drawOpenEye(QPainter &painter, const QColor &color)
{
    drawEye(painter, color, false);
}

void drawCrossedEye(QPainter &painter, const QColor &color)
{
    drawEye(painter, color, true);
}

void drawClosedBook(QPainter &painter, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(4, 2, 16, 20), 2.5, 2.5);
    QPainterPath pages;
    pages.moveTo(7.5, 18.5);
    pages.lineTo(17.5, 18.5);
    pages.moveTo(9, 7);
    pages.lineTo(15, 7);
    cutOut(painter, pages, 1.6);
}

QPen strokePen(const QColor &color, qreal width = 1.8)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPlus(QPainter &painter, const QColor &color)
{
    QPainterPath plus;
    plus.moveTo(12, 4);
    plus.lineTo(12, 20);
    plus.moveTo(4, 12);
    plus.lineTo(20, 12);
    painter.strokePath(plus, strokePen(color, 2.2));
}

void drawPencil(QPainter &painter, const QColor &color)
{
    QPainterPath pencil;
    pencil.moveTo(4, 20);
    pencil.lineTo(5, 15.5);
    pencil.lineTo(16, 4.5);
    pencil.lineTo(19.5, 8);
    pencil.lineTo(8.5, 19);
    pencil.closeSubpath();
    painter.strokePath(pencil, strokePen(color));
}

void drawTrash(QPainter &painter, const QColor &color)
{
    QPainterPath can;
    can.moveTo(3.5, 6);
    can.lineTo(20.5, 6);
    can.moveTo(9, 6);
    can.lineTo(9.5, 3);
    can.lineTo(14.5, 3);
    can.lineTo(15, 6);
    can.moveTo(5.5, 6);
    can.lineTo(6.5, 21);
    can.lineTo(17.5, 21);
    can.lineTo(18.5, 6);
    can.moveTo(10, 10);
    can.lineTo(10, 17);
    can.moveTo(14, 10);
    can.lineTo(14, 17);
    painter.strokePath(can, strokePen(color));
}

void drawTextCursor(QPainter &painter, const QColor &color)
{
    QPainterPath cursor;
    cursor.moveTo(12, 4);
    cursor.lineTo(12, 20);
    cursor.moveTo(8, 3);
    cursor.quadTo(12, 3, 12, 5);
    cursor.quadTo(12, 3, 16, 3);
    cursor.moveTo(8, 21);
    cursor.quadTo(12, 21, 12, 19);
    cursor.quadTo(12, 21, 16, 21);
    painter.strokePath(cursor, strokePen(color));
}

void drawViewfinder(QPainter &painter, const QColor &color)
{
    QPainterPath corners;
    for (const QPointF &corner :
         { QPointF(3, 3), QPointF(21, 3), QPointF(21, 21), QPointF(3, 21) }) {
        const qreal dx = corner.x() < 12 ? 5 : -5;
        const qreal dy = corner.y() < 12 ? 5 : -5;
        corners.moveTo(corner.x() + dx, corner.y());
        corners.lineTo(corner);
        corners.lineTo(corner.x(), corner.y() + dy);
    }
    painter.strokePath(corners, strokePen(color));
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(7, 9, 10, 7), 1.5, 1.5);
    painter.drawEllipse(QPointF(12, 12.5), 2, 2);
}

void drawKeyboardWithDots(QPainter &painter, const QColor &color)
{
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 5, 17, 11), 2, 2);
    QPainterPath keys;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            keys.moveTo(5.5 + column * 3.3, 8.5 + row * 3);
            keys.lineTo(5.6 + column * 3.3, 8.5 + row * 3);
        }
    }
    painter.strokePath(keys, strokePen(color, 1.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(13, 13, 10, 10));
    QPainterPath dots;
    for (int dot = 0; dot < 3; ++dot) {
        dots.moveTo(15.4 + dot * 2.6, 18);
        dots.lineTo(15.5 + dot * 2.6, 18);
    }
    cutOut(painter, dots, 1.6);
}

struct SymbolEntry
{
    const char *symbolName;
    std::array<const char *, 2> themeNames; // freedesktop names, most fitting first
    SymbolDrawing fallback;
};

constexpr std::array<SymbolEntry, 15> symbolTable { {
    { "xmark.circle.fill", { "window-close-symbolic", "window-close" }, drawCloseCircle },
    { "exclamationmark.triangle.fill",
      { "dialog-warning-symbolic", "dialog-warning" },
      drawWarningTriangle },
    { "arrow.up.circle.fill", { "go-up-symbolic", "go-up" }, drawSendCircle },
    { "checkmark", { "object-select-symbolic", "object-select" }, drawCheckmark },
    { "doc.on.doc", { "edit-copy-symbolic", "edit-copy" }, drawDocuments },
    { "checkmark.circle.fill",
      { "emblem-ok-symbolic", "emblem-default-symbolic" },
      drawCheckmarkCircle },
    { "eye", { "view-reveal-symbolic", "view-visible-symbolic" }, drawOpenEye },
    { "eye.slash", { "view-conceal-symbolic", "view-hidden-symbolic" }, drawCrossedEye },
    { "character.book.closed.fill",
      { "accessories-dictionary-symbolic", "accessories-dictionary" },
      drawClosedBook },
    { "plus", { "list-add-symbolic", "list-add" }, drawPlus },
    { "pencil", { "document-edit-symbolic", "document-edit" }, drawPencil },
    { "trash", { "user-trash-symbolic", "edit-delete-symbolic" }, drawTrash },
    { "text.cursor", { "insert-text-symbolic", "insert-text" }, drawTextCursor },
    { "camera.viewfinder", { "camera-photo-symbolic", "camera-photo" }, drawViewfinder },
    { "keyboard.badge.ellipsis",
      { "input-keyboard-symbolic", "input-keyboard" },
      drawKeyboardWithDots },
} };

const SymbolEntry *findSymbol(const QString &symbolName)
{
    for (const SymbolEntry &entry : symbolTable) {
        if (symbolName == QLatin1String(entry.symbolName))
            return &entry;
    }
    return nullptr;
}

// The theme icon's shape in `color` (icons are used as masks, as symbolic icons are meant).
QPixmap tintedThemePixmap(const QIcon &themeIcon, int size, qreal ratio, const QColor &color)
{
    QPixmap pixmap = themeIcon.pixmap(QSize(size, size), ratio);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

QPixmap drawnPixmap(SymbolDrawing drawing, int size, qreal ratio, const QColor &color)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    drawing(painter, color);
    return pixmap;
}
} // namespace

QIcon popupSymbolIcon(const QString &symbolName, int size, const QColor &color)
{
    const SymbolEntry *entry = findSymbol(symbolName);
    if (!entry)
        return {};
    QIcon themeIcon;
    for (const char *themeName : entry->themeNames) {
        if (QIcon::hasThemeIcon(QLatin1String(themeName))) {
            themeIcon = QIcon::fromTheme(QLatin1String(themeName));
            break;
        }
    }
    QIcon icon;
    for (const qreal ratio : { 1.0, 2.0 }) {
        QPixmap pixmap;
        if (!themeIcon.isNull())
            pixmap = tintedThemePixmap(themeIcon, size, ratio, color);
        if (pixmap.isNull())
            pixmap = drawnPixmap(entry->fallback, size, ratio, color);
        icon.addPixmap(pixmap);
    }
    return icon;
}
