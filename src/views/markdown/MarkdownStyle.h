#pragma once

#include "views/markdown/InlineRun.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextCharFormat>

// Fonts and colours of the rendered answer beyond the desktop's shared ones
// (utilities/DesktopStyle.h).
namespace markdown {

QFont monospacedFont(qreal points);

QColor codeBackgroundColor(const QPalette &palette);
QColor tableBorderColor(const QPalette &palette);

// The character format of a styled run on top of the block's base font.
QTextCharFormat runFormat(const InlineRun &run, const QFont &baseFont, const QPalette &palette);

} // namespace markdown
