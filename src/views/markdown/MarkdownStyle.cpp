#include "views/markdown/MarkdownStyle.h"

#include "views/widgets/DesktopStyle.h"

#include <QApplication>
#include <QFontDatabase>

namespace markdown {

QFont monospacedFont(qreal points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(QFont::Normal);
    return font;
}

QColor codeBackgroundColor(const QPalette &palette)
{
    return DesktopStyle::textBackground(palette);
}

QColor tableBorderColor(const QPalette &palette)
{
    QColor color = DesktopStyle::primaryText(palette);
    color.setAlphaF(0.3f);
    return color;
}

QTextCharFormat runFormat(const InlineRun &run, const QFont &baseFont, const QPalette &palette)
{
    QTextCharFormat format;
    QFont font = baseFont;
    if (run.styles.testFlag(InlineRun::Style::code)) {
        font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
        font.setStyleHint(QFont::Monospace);
    }
    if (run.styles.testFlag(InlineRun::Style::strong))
        font.setWeight(QFont::Bold);
    font.setItalic(run.styles.testFlag(InlineRun::Style::emphasis));
    font.setStrikeOut(run.styles.testFlag(InlineRun::Style::strikethrough));
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    if (!run.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(run.link);
        format.setForeground(palette.color(QPalette::Link));
        format.setFontUnderline(true);
    }
    return format;
}

} // namespace markdown
