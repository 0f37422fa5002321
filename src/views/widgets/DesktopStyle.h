#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// The desktop's semantic fonts and colours, shared by every view. Sizes are design points taken
// as device-independent pixels, so text keeps its proportion to the paddings and scales with the
// screen; colours come from the palette, so they follow the light or dark appearance.
namespace DesktopStyle {

QFont systemFont(qreal points, QFont::Weight weight = QFont::Normal);
QColor primaryText(const QPalette &palette);
// The primary text colour, dimmed: captions, hints, icons.
QColor secondaryText(const QPalette &palette);
// The background of text fields and code.
QColor textBackground(const QPalette &palette);
// Gives `widget` the secondary text colour of its parent's palette (of the parent's, so that a
// dimmed widget inside a dimmed one is not dimmed twice); nothing when it has it already.
void useSecondaryTextOfParent(QWidget &widget);
// The text flag that draws the access key of a self-drawn control's text as the style draws
// those of the others (underlined, or hidden until Alt is held).
int mnemonicTextFlag(const QWidget &widget);
// `text` as shown: the ampersand that marks the access key left out, "&&" shown as one.
QString withoutMnemonic(const QString &text);

} // namespace DesktopStyle
