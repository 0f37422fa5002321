#include "MarkdownTestPrinters.h"

#include "views/markdown/IncrementalMarkdownParser.h"
#include "views/markdown/MarkdownParser.h"
#include "views/markdown/MarkdownPatterns.h"

#include "support/ResourceGuard.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <memory>
#include <unicode/regex.h>

namespace {

using Blocks = QList<MarkdownBlock>;

MarkdownBlock heading(int level, const QString &text)
{
    return MarkdownBlock::heading(level, text);
}
MarkdownBlock paragraph(const QString &text)
{
    return MarkdownBlock::paragraph(text);
}
// Items written as in the source: "- " or "1. " behind two spaces per level of depth.
QList<MarkdownListItem> listItems(const QStringList &lines, bool isNumbered)
{
    QList<MarkdownListItem> items;
    for (const QString &line : lines) {
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == u' ')
            ++indent;
        if (line.mid(indent).startsWith(u"- "))
            items.append({ line.mid(indent + 2), int(indent / 2), false });
        else if (line.mid(indent).startsWith(u"1. "))
            items.append({ line.mid(indent + 3), int(indent / 2), true });
        else
            items.append({ line, 0, isNumbered });
    }
    return items;
}
MarkdownBlock bullets(const QStringList &items)
{
    return MarkdownBlock::bulletList(listItems(items, false));
}
MarkdownBlock numbered(const QStringList &items)
{
    return MarkdownBlock::numberedList(listItems(items, true));
}
MarkdownBlock code(const QString &code, const QString &language)
{
    return MarkdownBlock::codeBlock(code, language);
}
MarkdownBlock table(const QStringList &headers, const QList<QStringList> &rows)
{
    return MarkdownBlock::table(headers, rows);
}
MarkdownBlock quote(const Blocks &children)
{
    return MarkdownBlock::quote(children);
}

struct ParseCase
{
    const char *name;
    QStringList lines; // joined with line feeds
    Blocks expected;
};

class ParseMarkdownContent : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseMarkdownContent, GivesTheExpectedBlocks)
{
    const ParseCase &c = GetParam();
    EXPECT_EQ(parseMarkdownContent(c.lines.join(u'\n')), c.expected);
}

const QString fence = QStringLiteral("```");

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ParseMarkdownContent,
    testing::Values(
        ParseCase { "EmptyText", { "" }, {} },
        ParseCase { "BlankLinesOnly", { "", "   ", "\t", "\u00a0\u3000" }, {} },
        ParseCase { "Headings",
                    { "# One", "## Two", "### Three" },
                    { heading(1, "One"), heading(2, "Two"), heading(3, "Three") } },
        ParseCase { "HeadingWithoutSpaceIsParagraph", { "#Title" }, { paragraph("#Title") } },
        ParseCase { "FourHashesIsParagraph", { "#### Deep" }, { paragraph("#### Deep") } },
        ParseCase {
            "HeadingKeepsMarkers", { "# **Bold** words" }, { heading(1, "**Bold** words") } },
        ParseCase { "HeadingKeepsTrailingSpaces", { "##  Two  " }, { heading(2, " Two  ") } },
        ParseCase { "IndentedHeadingIsParagraph", { "  # Title" }, { paragraph("  # Title") } },
        ParseCase { "IndentedBulletIsParagraph", { "  - item" }, { paragraph("  - item") } },
        ParseCase { "MixedBulletMarkersFormOneList",
                    { "- a", "* b", "- c" },
                    { bullets({ "a", "b", "c" }) } },
        ParseCase { "BulletNeedsSpace", { "-a", "*b*" }, { paragraph("-a"), paragraph("*b*") } },
        ParseCase { "BlankLineSplitsNumberedLists",
                    { "1. a", "2. b", "", "3. c" },
                    { numbered({ "a", "b" }), numbered({ "c" }) } },
        ParseCase {
            "NumbersAreDiscarded", { "10. ten", "3. three" }, { numbered({ "ten", "three" }) } },
        ParseCase { "NumberWithoutSpaceOrWithParenthesisIsParagraph",
                    { "1.five", "1) one" },
                    { paragraph("1.five"), paragraph("1) one") } },
        ParseCase { "ItemTextAfterOneSpace", { "2.  two" }, { numbered({ " two" }) } },
        ParseCase { "NonAsciiDecimalDigitsNumberAnItem",
                    { "\u0661\u0662. Arabic-Indic", "\U0001D7D9. mathematical" },
                    { numbered({ "Arabic-Indic", "mathematical" }) } },
        ParseCase { "OtherNumeralsDoNotNumberAnItem",
                    { "\u2460. circled", "\u00b2. superscript", "\u2167. roman" },
                    { paragraph("\u2460. circled"), paragraph("\u00b2. superscript"),
                      paragraph("\u2167. roman") } },
        ParseCase { "ConsecutiveLinesAreSeparateParagraphs",
                    { "one", "two" },
                    { paragraph("one"), paragraph("two") } },
        ParseCase { "ParagraphKeepsIndentation", { "\t  text  " }, { paragraph("\t  text  ") } },
        ParseCase { "UnclosedFence", { fence + "js", "let x = 1" }, { code("let x = 1", "js") } },
        ParseCase { "UnclosedFenceTakesEverything",
                    { fence + "py", "# not a heading", "", "- nor a list" },
                    { code("# not a heading\n\n- nor a list", "py") } },
        ParseCase {
            "MarkdownFenceInlined", { fence + "Markdown", "# Hi", fence }, { heading(1, "Hi") } },
        ParseCase {
            "MdFenceIsInlinedAmongOtherBlocks",
            { "before", fence + " md ", "- a", "", "text", fence, "after" },
            { paragraph("before"), bullets({ "a" }), paragraph("text"), paragraph("after") } },
        ParseCase { "BareFence", { fence, "code", fence }, { code("code", "") } },
        ParseCase { "LanguageIsTrimmedAndLowerCase",
                    { fence + " \tRuby3\u00a0", "x", fence },
                    { code("x", "ruby3") } },
        ParseCase { "IndentedFenceOpensAndCloseMayCarryText",
                    { "   " + fence, "  keep indent", fence + "js", "after" },
                    { code("  keep indent", ""), paragraph("after") } },
        ParseCase { "EmptyCodeBlock", { fence + "sh", fence }, { code("", "sh") } },
        ParseCase { "TableWithOuterPipes",
                    { "| A | B |", "|---|:---:|", "| 1 | 2 |" },
                    { table({ " A ", " B " }, { { " 1 ", " 2 " } }) } },
        ParseCase { "TableWithoutOuterPipes",
                    { "A | B", "--- | ---", "x | y" },
                    { table({ "A ", " B" }, { { "x ", " y" } }) } },
        ParseCase { "EmptyCellsRemain",
                    { "| a || b |", "|---|---|---|" },
                    { table({ " a ", "", " b " }, {}) } },
        ParseCase { "TableLineBeforeOrdinaryLineIsParagraph",
                    { "| a | b |", "text" },
                    { paragraph("| a | b |"), paragraph("text") } },
        ParseCase { "TableLineAtEndIsParagraph", { "| a | b |" }, { paragraph("| a | b |") } },
        ParseCase { "SeparatorAloneIsParagraph", { "|---|" }, { paragraph("|---|") } },
        ParseCase { "RuleAfterTableIsDroppedAsSeparator",
                    { "| a |", "|---|", "| 1 |", "---", "| 2 |" },
                    { table({ " a " }, { { " 1 " }, { " 2 " } }) } },
        ParseCase { "RuleAfterBlankLineIsParagraph",
                    { "| a |", "|---|", "", "---" },
                    { table({ " a " }, {}), paragraph("---") } },
        ParseCase { "TableRuleComesBeforeBulletRule",
                    { "- x | y", "|---|---|" },
                    { table({ "- x ", " y" }, {}) } },
        ParseCase { "BlankLineEndsTable",
                    { "a|b", "-|-", "1|2", "", "3|4" },
                    { table({ "a", "b" }, { { "1", "2" } }), paragraph("3|4") } },
        ParseCase { "LineThatEndsTableIsReadAgain",
                    { "a|b", "-|-", "# Next" },
                    { table({ "a", "b" }, {}), heading(1, "Next") } },
        ParseCase { "RowsMayHaveAnyNumberOfCells",
                    { "|A|B|", "|-|-|", "|1|", "|1|2|3|" },
                    { table({ "A", "B" }, { { "1" }, { "1", "2", "3" } }) } },
        ParseCase { "IndentedTableAndUnicodeSpaceSeparator",
                    { "\u2003| A |", "\t|:-:|\u00a0", "  | 1 |" },
                    { table({ " A " }, { { " 1 " } }) } },
        ParseCase { "SeparatorNeedsADash",
                    { "a | b", "| : |" },
                    { paragraph("a | b"), paragraph("| : |") } },
        ParseCase { "TrailingLineFeed", { "text", "" }, { paragraph("text") } }));

// An item indented by two columns more than the item above (a tab: to the next multiple of
// four) is nested under it, in either kind.
INSTANTIATE_TEST_SUITE_P(
    NestedLists, ParseMarkdownContent,
    testing::Values(
        ParseCase { "ThreeLevelsAndBack",
                    { "- a", "  - b", "    - c", "- d", "  - e" },
                    { bullets({ "a", "  - b", "    - c", "d", "  - e" }) } },
        ParseCase { "BulletsUnderNumberedSteps",
                    { "1. Step", "   - detail", "   - more **bold**", "2. Next" },
                    { numbered({ "Step", "  - detail", "  - more **bold**", "Next" }) } },
        ParseCase { "NumbersUnderABullet",
                    { "* a", "    1. one", "    2. two" },
                    { bullets({ "a", "  1. one", "  1. two" }) } },
        ParseCase { "TabsIndentOneLevelEach",
                    { "- a", "\t- b", "\t\t1. c", " \t- d" },
                    { bullets({ "a", "  - b", "    1. c", "  - d" }) } },
        ParseCase { "SiblingsMayBeIndentedALittleDifferently",
                    { "1. a", "   - b", "  - c", "    - d" },
                    { numbered({ "a", "  - b", "  - c", "    - d" }) } },
        ParseCase { "AnItemGoesOneLevelDownAtMost",
                    { "- a", "        - b", "          - c" },
                    { bullets({ "a", "  - b", "    - c" }) } },
        ParseCase {
            "OneSpaceIsNoNesting", { "- a", " - b" }, { bullets({ "a" }), paragraph(" - b") } },
        ParseCase { "IndentedItemAfterABlankLineIsAParagraph",
                    { "- a", "", "  - b" },
                    { bullets({ "a" }), paragraph("  - b") } },
        ParseCase { "IndentedTextEndsTheList",
                    { "- a", "  more", "  - b" },
                    { bullets({ "a" }), paragraph("  more"), paragraph("  - b") } },
        ParseCase { "OtherKindAtTheStartEndsTheList",
                    { "- a", "  1. b", "1. c" },
                    { bullets({ "a", "  1. b" }), numbered({ "c" }) } }));

// A quote's lines, without their markers, are blocks of their own; a line without a marker
// goes on a paragraph in the quote unless it opens a block.
INSTANTIATE_TEST_SUITE_P(
    Quotes, ParseMarkdownContent,
    testing::Values(
        ParseCase { "LinesFormOneQuote",
                    { "> **Note:** read", "> this too" },
                    { quote({ paragraph("**Note:** read"), paragraph("this too") }) } },
        ParseCase { "HoldsBlocks",
                    { "> ## Title", "> - a", ">   - b", ">", "> ```py", ">     x = 1", "> ```",
                      "> | a |", "> |---|" },
                    { quote({ heading(2, "Title"), bullets({ "a", "  - b" }),
                              code("    x = 1", "py"), table({ " a " }, {}) }) } },
        ParseCase { "MarkdownFenceIsInlined",
                    { "> ```md", "> # Hi", "> ```" },
                    { quote({ heading(1, "Hi") }) } },
        ParseCase { "MarkerMayLackItsSpaceOrBeIndentedUpToThree",
                    { ">a", "   >\tb", "", "    > four" },
                    { quote({ paragraph("a"), paragraph("b") }), paragraph("    > four") } },
        ParseCase { "BlankLineEndsAQuoteAndAnEmptyMarkerLineDoesNot",
                    { "> a", ">", "> b", "", "> c" },
                    { quote({ paragraph("a"), paragraph("b") }), quote({ paragraph("c") }) } },
        ParseCase {
            "LazyContinuation",
            { "> a", "b", "c | d", "- e" },
            { quote({ paragraph("a"), paragraph("b"), paragraph("c | d") }), bullets({ "e" }) } },
        ParseCase { "LazyLineDoesNotOpenABlock",
                    { "> a", "# H", "> b", "```", "x" },
                    { quote({ paragraph("a") }), heading(1, "H"), quote({ paragraph("b") }),
                      code("x", "") } },
        ParseCase { "NoLazyContinuationAfterAHeadingOrInCode",
                    { "> # T", "x", "> ```", "> code", "y" },
                    { quote({ heading(1, "T") }), paragraph("x"), quote({ code("code", "") }),
                      paragraph("y") } },
        ParseCase { "QuoteInAQuote",
                    { "> outer", "> > inner", ">> more", ">", "> back" },
                    { quote({ paragraph("outer"), quote({ paragraph("inner"), paragraph("more") }),
                              paragraph("back") }) } },
        // As in CommonMark: without the empty marker line, "back" would go on "more".
        ParseCase { "LazyLineGoesOnTheInnermostParagraph",
                    { "> > inner", "lazy", "> lazy too" },
                    { quote({ quote({ paragraph("inner"), paragraph("lazy"),
                                      paragraph("lazy too") }) }) } },
        ParseCase { "MarkersOnlyMakeAnEmptyQuote", { ">", " > " }, { quote({}) } },
        ParseCase { "GreaterThanInsideALineIsText", { "a > b" }, { paragraph("a > b") } }));

TEST(Quotes, MarkersDeeperThanTheLimitAreText)
{
    const QString markers = QString(markdown::maxQuoteDepth + 2, u'>');
    MarkdownBlock expected = paragraph(u">> x"_qs);
    for (int depth = 0; depth < markdown::maxQuoteDepth; ++depth)
        expected = quote({ expected });
    EXPECT_EQ(parseMarkdownContent(markers + u" x"_qs), Blocks({ expected }));
}

TEST(NestedLists, ItemsDeeperThanTheDeepestLevelStayBesideIt)
{
    QStringList lines;
    QList<MarkdownListItem> expected;
    for (int level = 0; level <= markdown::maxListDepth + 2; ++level) {
        lines.append(QString(2 * level, u' ') + u"- x"_qs);
        expected.append({ "x", qMin(level, markdown::maxListDepth), false });
    }
    EXPECT_EQ(parseMarkdownContent(lines.join(u'\n')),
              Blocks({ MarkdownBlock::bulletList(expected) }));
}

struct PatternCase
{
    const char *line;
    bool matches;
};

class SeparatorPattern : public testing::TestWithParam<PatternCase>
{
};

TEST_P(SeparatorPattern, MatchesLikeIcu)
{
    EXPECT_EQ(markdown::matchesSeparatorPattern(QString::fromUtf8(GetParam().line)),
              GetParam().matches)
        << GetParam().line;
}

// ICU's \s is the White_Space property: with vertical tab and NEL, without the Mongolian vowel
// separator or zero-width space.
INSTANTIATE_TEST_SUITE_P(
    Lines, SeparatorPattern,
    testing::Values(PatternCase { "---", true }, PatternCase { "|---|:---:|", true },
                    PatternCase { ":-:", true }, PatternCase { "| --- | --- |", true },
                    PatternCase { "-", true }, PatternCase { "|-|-|x", false },
                    PatternCase { "::-", false }, PatternCase { "|:|", false },
                    PatternCase { "|\u00a0---\u2003|\u3000", true },
                    PatternCase { "|---|\u2028", true }, PatternCase { "|---|\r", true },
                    PatternCase { "|---|\f", true }, PatternCase { "|---|\v", true },
                    PatternCase { "|---|\v-", true }, PatternCase { "|-\u0085-|", true },
                    PatternCase { "|-\u180e-|", false }, PatternCase { "|-\u200b-|", false },
                    PatternCase { "—", false }));

// The pattern itself, searched by ICU, as the reference for the scan that replaces it.
bool icuFindsSeparator(const QString &line)
{
    UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString(uR"(^[\|\s]*:?-+:?[\|\s:-]*$)"), 0, status));
    const icu::UnicodeString text(reinterpret_cast<const char16_t *>(line.utf16()),
                                  int32_t(line.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    return matcher->find(0, status) && U_SUCCESS(status);
}

TEST(SeparatorPatternScan, AgreesWithIcuOnEveryCharacterAndOnRandomLines)
{
    for (char16_t c = 1; c != 0; ++c) {
        for (const QString &line : { u"|-"_qs + QChar(c) + u"-|"_qs, QChar(c) + u"-"_qs,
                                     u":"_qs + QChar(c) + u"-"_qs, u"-"_qs + QChar(c) }) {
            ASSERT_EQ(markdown::matchesSeparatorPattern(line), icuFindsSeparator(line))
                << "U+" << std::hex << unsigned(c);
        }
    }
    const QString alphabet = QStringLiteral("|-: \t\nx\u00a0");
    QRandomGenerator random(1357);
    for (int round = 0; round < 20000; ++round) {
        QString line;
        for (int n = random.bounded(9); n > 0; --n)
            line += alphabet[random.bounded(int(alphabet.size()))];
        ASSERT_EQ(markdown::matchesSeparatorPattern(line), icuFindsSeparator(line)) << line;
    }
}

TEST(SeparatorPatternScan, LongDashLinesStayCheap)
{
    // The regex needed over a minute for one such line; the parser re-reads it on every chunk.
    const ResourceGuard guard("parsing lines of 100,000 dashes", std::chrono::seconds(20), 512);
    const QString dashes(100000, u'-');
    EXPECT_FALSE(markdown::matchesSeparatorPattern(u"|"_qs + dashes + u"x"_qs));
    EXPECT_FALSE(markdown::matchesSeparatorPattern(u"| :"_qs + dashes + u"|a|"_qs));
    EXPECT_TRUE(markdown::matchesSeparatorPattern(u"| :"_qs + dashes + u": |"_qs));
    const QString table = u"| a |\n|"_qs + dashes + u"x\nmore"_qs;
    EXPECT_EQ(parseMarkdownContent(table).size(), 3);
}

TEST(NumberedItemPattern, MarkerLengthCountsDigitsStopAndOneSpace)
{
    EXPECT_EQ(markdown::numberedItemMarkerLength(u"12. x"), 4);
    EXPECT_EQ(markdown::numberedItemMarkerLength(u"\u0967\u0968. Devanagari"), 4);
    EXPECT_EQ(markdown::numberedItemMarkerLength(u"1.\u00a0x"), -1);
    EXPECT_EQ(markdown::numberedItemMarkerLength(u"1.\tx"), -1);
    EXPECT_EQ(markdown::numberedItemMarkerLength(u" 1. x"), -1);
    EXPECT_EQ(markdown::numberedItemMarkerLength(u"x1. x"), -1);
}

TEST(TrimmedLine, RemovesTabsAndSpaceSeparatorsOnly)
{
    EXPECT_EQ(markdown::trimmedLine(u"\t \u00a0\u2009a b\u3000\t"), u"a b");
    EXPECT_EQ(markdown::trimmedLine(u"\ra\n"), u"\ra\n");
    EXPECT_EQ(markdown::trimmedLine(u"\u200ba\u2028"), u"\u200ba\u2028");
}

TEST(ParseTableRow, SplitsWithoutTrimmingCells)
{
    EXPECT_EQ(parseTableRow(" | a | b | "), QStringList({ " a ", " b " }));
    EXPECT_EQ(parseTableRow("a|b|"), QStringList({ "a", "b" }));
    EXPECT_EQ(parseTableRow("|"), QStringList({ "" }));
    EXPECT_EQ(parseTableRow("||"), QStringList({ "" }));
    EXPECT_EQ(parseTableRow(""), QStringList({ "" }));
    EXPECT_EQ(parseTableRow("|a\\|b|"), QStringList({ "a\\", "b" }));
}

TEST(ParseTable, DropsSeparatorsAnywhereAndCanBeEmpty)
{
    EXPECT_EQ(parseTable({ "|-|", "|h|", "|-|", "|1|", "|:-:|" }), table({ "h" }, { { "1" } }));
    const MarkdownBlock empty = parseTable({ "|---|", "---" });
    EXPECT_EQ(empty.kind, MarkdownBlock::Kind::table);
    EXPECT_EQ(empty.columnCount, 0);
    EXPECT_TRUE(empty.headers.isEmpty());
    EXPECT_TRUE(empty.rows.isEmpty());
}

// A streamed answer grows by a few characters at a time; every prefix must parse exactly as
// a fresh parse of the same text does.
void expectIncrementalMatchesFullParse(const QString &text, const QList<int> &pieceSizes)
{
    IncrementalMarkdownParser parser;
    Blocks previous;
    qsizetype end = 0;
    int piece = 0;
    while (end < text.size()) {
        end = qMin(text.size(), end + pieceSizes[piece++ % pieceSizes.size()]);
        const QString prefix = text.left(end);
        const Blocks expected = parseMarkdownContent(prefix);
        ASSERT_EQ(parser.parse(prefix), expected) << "prefix: " << prefix.toStdString();
        // What the parser calls unchanged must really be so: the view keeps those blocks.
        ASSERT_LE(parser.unchangedBlockCount(), qMin(previous.size(), expected.size()));
        for (qsizetype i = 0; i < parser.unchangedBlockCount(); ++i)
            ASSERT_EQ(previous[i], expected[i]);
        previous = expected;
    }
}

TEST(IncrementalMarkdownParser, EveryPrefixParsesLikeTheWholeText)
{
    const QString answer =
        QStringLiteral("# Title\n\nSome *text* here.\n- a\n- b\n-\n- c\n1\n1. one\n12. two\n\n"
                       "a | b\n-\n--- | ---\nx | y\nz\n| p |\n|---|\n```js\nlet x;\n```\n"
                       "```md\n## inner\n- i\n```\n* last\n*\n* more\n  indented\n---\n| t |\n"
                       "1. step\n   - detail\n     1. deeper\n\t- tab\n  2. x\n - one space\n"
                       "> quote **b**\n> > inner\nlazy\n>\n> - i\n>   - j\n> ```md\n> # h\n> ```\n"
                       "> ```\n> code\nafter\n\n> | a |\n> |---|\n");
    expectIncrementalMatchesFullParse(answer, { 1 });
    expectIncrementalMatchesFullParse(answer, { 3, 7, 2 });
}

TEST(IncrementalMarkdownParser, RandomStreamsParseLikeTheWholeText)
{
    const QStringList vocabulary { "# h",        "## h2", "- item",    "* item",    "-",
                                   "1. one",     "2",     "2. two",    "",          " ",
                                   "text **b**", "a | b", "|---|---|", "--- | ---", "| x | y |",
                                   "```",        "```js", "```md",     "---",       "  - x",
                                   "|",          ":-:",   "   - x",    "\t1. y",    "    * z",
                                   "> q",        ">",     "> > q",     "> - i",     "> ```",
                                   "> | a |",    "lazy",  ">> ```md" };
    QRandomGenerator random(20240601);
    for (int round = 0; round < 60; ++round) {
        QStringList lines;
        for (int i = 0; i < 14; ++i)
            lines.append(vocabulary[random.bounded(int(vocabulary.size()))]);
        expectIncrementalMatchesFullParse(lines.join(u'\n'), { 1, 2, 5 });
        if (HasFatalFailure())
            return;
    }
}

TEST(IncrementalMarkdownParser, ReplacedTextIsParsedAfresh)
{
    IncrementalMarkdownParser parser;
    parser.parse("# One\n- a");
    EXPECT_EQ(parser.parse("plain"), Blocks({ paragraph("plain") }));
    EXPECT_EQ(parser.unchangedBlockCount(), 0);
    EXPECT_EQ(parser.parse(""), Blocks());
    EXPECT_EQ(parser.parse("- a\n- b"), Blocks({ bullets({ "a", "b" }) }));
    EXPECT_EQ(parser.parse("- a\n- b\n\nx"), Blocks({ bullets({ "a", "b" }), paragraph("x") }));
    EXPECT_EQ(parser.unchangedBlockCount(), 0); // the list read the line that changed
    EXPECT_EQ(parser.parse("- a\n- b\n\nxy"), Blocks({ bullets({ "a", "b" }), paragraph("xy") }));
    EXPECT_EQ(parser.unchangedBlockCount(), 1);
}

} // namespace
