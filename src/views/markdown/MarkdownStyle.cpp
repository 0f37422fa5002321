#include "views/markdown/MarkdownStyle.h"

#include "views/widgets/DesktopStyle.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace markdown {

namespace {

QFont codeFont()
{
    return fixedPitchFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

} // namespace

QFont monospacedFont(qreal points)
{
    QFont font = codeFont();
    font.setPixelSize(qMax(1, qRound(points)));
    font.setWeight(QFont::Normal);
    return font;
}

QFont fixedPitchFont(const QFont &preferred)
{
    QFont font = preferred;
    // Characters the font lacks then come from a monospace font too.
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch())
        font.setFamilies({ QStringLiteral("monospace") });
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
        const QFont fixed = codeFont();
        font.setFamilies(fixed.families());
        font.setStyleHint(fixed.styleHint());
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
