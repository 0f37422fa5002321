#pragma once

#include "views/markdown/InlineRun.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextCharFormat>

// Fonts and colours of the rendered answer beyond the desktop's shared ones
// (utilities/DesktopStyle.h).
namespace markdown {

// The font code is drawn in: the theme's fixed font at the size.
QFont monospacedFont(qreal points);
// `preferred` with a typewriter style hint, and in the "monospace" family unless it is
// fixed-pitch: a theme may call any font its fixed one.
QFont fixedPitchFont(const QFont &preferred);

QColor codeBackgroundColor(const QPalette &palette);
QColor tableBorderColor(const QPalette &palette);

// The character format of a styled run on top of the block's base font.
QTextCharFormat runFormat(const InlineRun &run, const QFont &baseFont, const QPalette &palette);

} // namespace markdown
