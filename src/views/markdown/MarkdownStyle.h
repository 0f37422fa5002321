#pragma once

#include "views/markdown/InlineRun.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTextCharFormat>

// Fonts and colours of the rendered answer, in one place.
namespace markdown {

// Sizes are design points, taken as device-independent pixels (one point is one pixel on the
// desktop the layout was drawn for), so text keeps its proportion to the paddings and scales
// with the screen's device pixel ratio.
QFont systemFont(qreal points, QFont::Weight weight = QFont::Normal);
QFont monospacedFont(qreal points);

QColor primaryTextColor(const QPalette &palette);
QColor secondaryTextColor(const QPalette &palette);
QColor codeBackgroundColor(const QPalette &palette);
QColor tableBorderColor(const QPalette &palette);

// The character format of a styled run on top of the block's base font.
QTextCharFormat runFormat(const InlineRun &run, const QFont &baseFont, const QPalette &palette);

} // namespace markdown
