#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The program's symbol images, named as in the symbol catalogue ("xmark.circle.fill",
// "exclamationmark.triangle.fill", "arrow.up.circle.fill", "checkmark", "doc.on.doc",
// "checkmark.circle.fill", "eye", "eye.slash", "character.book.closed.fill", "plus", "pencil",
// "trash", "text.cursor", "camera.viewfinder", "keyboard.badge.ellipsis"). Each is taken from
// the desktop's icon theme when it has a matching symbolic icon, otherwise drawn by us, and
// always tinted in `color`. Unknown names give a null icon.
QIcon popupSymbolIcon(const QString &symbolName, int size, const QColor &color);
