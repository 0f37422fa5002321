#include "MarkdownTestPrinters.h"

#include "views/markdown/InlineMarkdown.h"

#include <gtest/gtest.h>

namespace {

using Style = InlineRun::Style;
using Runs = QList<InlineRun>;

InlineRun plain(const QString &text)
{
    return { text, {}, {} };
}
InlineRun styled(const QString &text, InlineRun::Styles styles)
{
    return { text, styles, {} };
}
InlineRun link(const QString &text, const QString &target, InlineRun::Styles styles = {})
{
    return { text, styles, target };
}

struct InlineCase
{
    const char *name;
    QString text;
    Runs expected;
};

class ParseInlineMarkdown : public testing::TestWithParam<InlineCase>
{
};

TEST_P(ParseInlineMarkdown, GivesTheExpectedRuns)
{
    EXPECT_EQ(parseInlineMarkdown(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, ParseInlineMarkdown,
    testing::Values(
        InlineCase { "Empty", "", {} }, InlineCase { "Plain", "text", { plain("text") } },
        InlineCase { "EmphasisAndStrong",
                     "**bold** and *i* and _it2_ and __b2__",
                     { styled("bold", Style::strong), plain(" and "), styled("i", Style::emphasis),
                       plain(" and "), styled("it2", Style::emphasis), plain(" and "),
                       styled("b2", Style::strong) } },
        InlineCase {
            "StrongEmphasis", "***both***", { styled("both", Style::strong | Style::emphasis) } },
        InlineCase { "CodeSpanKeepsItsSpacesAndMarkers",
                     "run `a  **b**` now",
                     { plain("run "), styled("a  **b**", Style::code), plain(" now") } },
        InlineCase { "Strikethrough",
                     "~~gone~~ kept",
                     { styled("gone", Style::strikethrough), plain(" kept") } },
        InlineCase {
            "Link",
            "see [the docs](https://example.com/a?b=1&amp;c=2) now",
            { plain("see "), link("the docs", "https://example.com/a?b=1&c=2"), plain(" now") } },
        InlineCase { "StyledLinkText",
                     "[**x**](https://example.com)",
                     { link("x", "https://example.com", Style::strong) } },
        InlineCase { "Autolink",
                     "<https://example.com>",
                     { link("https://example.com", "https://example.com") } },
        InlineCase { "BareUrl",
                     "go to https://example.com/x now",
                     { plain("go to "), link("https://example.com/x", "https://example.com/x"),
                       plain(" now") } },
        InlineCase { "EmailAutolink",
                     "<me@example.com>",
                     { link("me@example.com", "mailto:me@example.com") } },
        InlineCase { "ImageShowsItsDescription",
                     "![a cat](https://example.com/cat.png)",
                     { link("a cat", "https://example.com/cat.png") } },
        InlineCase { "Entities",
                     "&amp; &lt; &copy; &#65; &#x1F600; &#0; &bogus;",
                     { plain("& < \u00a9 A \U0001F600 \uFFFD &bogus;") } },
        InlineCase { "BackslashEscape", "a\\*b\\* c", { plain("a*b* c") } },
        InlineCase {
            "UnclosedMarkersStayLiteral", "**open and `tick", { plain("**open and `tick") } },
        InlineCase { "RunsOfSpacesStay", "a   b\t\tc", { plain("a   b\t\tc") } },
        InlineCase { "OuterBlanksStay",
                     "    lead **b**  ",
                     { plain("    lead "), styled("b", Style::strong), plain("  ") } },
        InlineCase { "BlanksOnly", "   ", { plain("   ") } },
        InlineCase {
            "RawHtmlStaysLiteral", "<div>x</div> <b>y</b>", { plain("<div>x</div> <b>y</b>") } }));

// Block syntax at the start of a line is text here: headings, quotes, list markers, rules,
// fences and link reference definitions.
INSTANTIATE_TEST_SUITE_P(
    BlockSyntaxStaysLiteral, ParseInlineMarkdown,
    testing::Values(
        InlineCase { "Heading", "# not a heading", { plain("# not a heading") } },
        InlineCase { "EmptyHeading", "###", { plain("###") } },
        InlineCase { "SevenHashes", "####### x", { plain("####### x") } },
        InlineCase { "Quote", "> quoted", { plain("> quoted") } },
        InlineCase { "Plus", "+ plus", { plain("+ plus") } },
        InlineCase { "Minus", "- minus", { plain("- minus") } },
        InlineCase { "Star", "* star", { plain("* star") } },
        InlineCase { "LoneMarker", "-", { plain("-") } },
        InlineCase { "OrderedParenthesis", "1) one", { plain("1) one") } },
        InlineCase { "OrderedStop", "2. two", { plain("2. two") } },
        InlineCase {
            "OrderedThenStrong", "3. **x**", { plain("3. "), styled("x", Style::strong) } },
        InlineCase { "IndentedCode", "    four spaces", { plain("    four spaces") } },
        InlineCase { "StarRule", "***", { plain("***") } },
        InlineCase { "SpacedStarRule", "* * *", { plain("* * *") } },
        InlineCase { "DashRule", "---", { plain("---") } },
        InlineCase { "UnderscoreRule", "___", { plain("___") } },
        InlineCase { "SetextUnderline", "===", { plain("===") } },
        InlineCase { "BacktickFence", "```js", { plain("```js") } },
        InlineCase { "TildeFence", "~~~", { plain("~~~") } },
        InlineCase { "TripleBackticks", "```a``` b", { styled("a", Style::code), plain(" b") } },
        InlineCase {
            "LinkDefinition", "[foo]: /url \"title\"", { plain("[foo]: /url \"title\"") } },
        InlineCase { "HtmlBlock", "<div>", { plain("<div>") } },
        InlineCase { "StrongAtStartIsNoListMarker",
                     "**bold** start",
                     { styled("bold", Style::strong), plain(" start") } },
        InlineCase {
            "UnreadableLineFallsBackToPlainText", "a\r# b **c**", { plain("a\r# b **c**") } }));

TEST(InlinePlainText, JoinsTheRunTexts)
{
    EXPECT_EQ(inlinePlainText(parseInlineMarkdown("a **b** `c` [d](https://x.org)")),
              QStringLiteral("a b c d"));
}

} // namespace
