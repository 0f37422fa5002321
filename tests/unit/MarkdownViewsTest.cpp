#include "MarkdownTestPrinters.h"

#include "support/DarkPalette.h"
#include "support/UrlRecorder.h"

#include "views/markdown/BulletListView.h"
#include "views/markdown/CodeBlockView.h"
#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownParser.h"
#include "views/markdown/MarkdownStyle.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/markdown/NumberedListView.h"
#include "views/markdown/QuoteBlockView.h"
#include "views/markdown/RuleLine.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/markdown/TableGridView.h"
#include "views/widgets/DesktopStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString sampleAnswer = QStringLiteral(
    "# Binary search\n"
    "Binary search finds an item in a **sorted** list by halving the range, in "
    "*O(log n)* steps. See [the article](https://en.wikipedia.org/wiki/Binary_search).\n"
    "\n"
    "## Steps\n"
    "1. Look at the `middle` element.\n"
    "2. If it is the target, **stop**.\n"
    "3. Otherwise continue in the half that ~~cannot~~ can hold it.\n"
    "\n"
    "### Notes\n"
    "- Works on arrays with random access\n"
    "  - not on linked lists\n"
    "    1. each step would walk the list\n"
    "- Needs the input to be _sorted_ first\n"
    "\n"
    "```python\n"
    "def search(items, target):\n"
    "    lo, hi = 0, len(items) - 1\n"
    "    while lo <= hi:\n"
    "        mid = (lo + hi) // 2  # **not** Markdown\n"
    "        if items[mid] == target:\n"
    "            return mid\n"
    "```\n"
    "\n"
    "| Case | Steps | Note |\n"
    "|---|:---:|---|\n"
    "| Best | 1 | target in the middle |\n"
    "| Worst | log2(n) + 1 |\n"
    "| Average | about log2(n) | a longer cell that has to wrap inside its column |\n"
    "\n"
    "A last line with a long word: supercalifragilisticexpialidocious_and_then_some_more.\n"
    "\n"
    "> **Tip:** the `bisect` module does this for you,\n"
    "> > as the docs say.\n");

StyledTextLabel *textView(BlockStackView &view, int index)
{
    return dynamic_cast<StyledTextLabel *>(view.blockView(index));
}

// The formats of the document's fragments: the text of every fragment with its format.
QList<std::pair<QString, QTextCharFormat>> fragments(const QTextDocument *document)
{
    QList<std::pair<QString, QTextCharFormat>> result;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            result.append({ it.fragment().text(), it.fragment().charFormat() });
    }
    return result;
}

TEST(MarkdownTextView, BuildsOneViewPerBlockWithItsFonts)
{
    MarkdownTextView view;
    view.setMarkdown(sampleAnswer);
    view.renderPendingMarkdown();
    EXPECT_EQ(view.markdown(), sampleAnswer);
    ASSERT_EQ(view.blockViewCount(), 10);
    EXPECT_EQ(view.blocks(), parseMarkdownContent(sampleAnswer));

    struct Expected
    {
        int index;
        int pixelSize;
        QFont::Weight weight;
        const char *text;
    };
    for (const Expected &e :
         { Expected { 0, 17, QFont::Bold, "Binary search" },
           Expected { 2, 15, QFont::Bold, "Steps" }, Expected { 4, 14, QFont::DemiBold, "Notes" },
           Expected { 8, 13, QFont::Normal, nullptr } }) {
        StyledTextLabel *label = textView(view, e.index);
        ASSERT_NE(label, nullptr) << e.index;
        EXPECT_EQ(label->baseFont().pixelSize(), e.pixelSize) << e.index;
        EXPECT_EQ(label->baseFont().weight(), e.weight) << e.index;
        if (e.text) {
            EXPECT_EQ(label->text(), QString::fromUtf8(e.text));
        }
    }
    EXPECT_NE(dynamic_cast<NumberedListView *>(view.blockView(3)), nullptr);
    EXPECT_NE(dynamic_cast<BulletListView *>(view.blockView(5)), nullptr);
    EXPECT_NE(dynamic_cast<CodeBlockView *>(view.blockView(6)), nullptr);
    EXPECT_NE(dynamic_cast<TableGridView *>(view.blockView(7)), nullptr);
    EXPECT_NE(dynamic_cast<QuoteBlockView *>(view.blockView(9)), nullptr);

    // The paragraph's inline styling reaches the document.
    StyledTextLabel *paragraph = textView(view, 1);
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->baseFont().pixelSize(), 13);
    bool sawBold = false, sawItalic = false, sawLink = false;
    for (const auto &[text, format] : fragments(paragraph->document())) {
        sawBold |= text == u"sorted" && format.fontWeight() == QFont::Bold;
        sawItalic |= text == u"O(log n)" && format.fontItalic();
        sawLink |= text == u"the article" && format.isAnchor()
            && format.anchorHref() == u"https://en.wikipedia.org/wiki/Binary_search";
    }
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawItalic);
    EXPECT_TRUE(sawLink);
}

TEST(MarkdownTextView, HeadingsAndTableCellsAreStyledInline)
{
    using Style = InlineRun::Style;
    MarkdownTextView view;
    view.setMarkdown(
        "## **Bold** `x`\n| `code` | ~~old~~ |\n|---|---|\n| *a* [b](https://b.org) | 1 |");
    view.renderPendingMarkdown();
    ASSERT_EQ(view.blockViewCount(), 2);
    StyledTextLabel *heading = textView(view, 0);
    EXPECT_EQ(heading->text(), QStringLiteral("Bold x"));
    EXPECT_EQ(heading->runs(),
              QList<InlineRun>(
                  { { "Bold", Style::strong, {} }, { " ", {}, {} }, { "x", Style::code, {} } }));
    EXPECT_EQ(heading->baseFont().pixelSize(), 15);

    auto *table = dynamic_cast<TableGridView *>(view.blockView(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellLabel(-1, 0)->runs(), QList<InlineRun>({ { "code", Style::code, {} } }));
    EXPECT_EQ(table->cellLabel(-1, 1)->runs(),
              QList<InlineRun>({ { "old", Style::strikethrough, {} } }));
    EXPECT_EQ(table->cellLabel(0, 0)->runs(),
              QList<InlineRun>(
                  { { "a", Style::emphasis, {} }, { " ", {}, {} }, { "b", {}, "https://b.org" } }));
    EXPECT_EQ(table->cellLabel(0, 1)->text(), QStringLiteral("1"));
}

TEST(CodeBlockView, LabelIsHiddenForPlainLanguages)
{
    const QSet<QString> hidden = markdownHiddenLanguages();
    for (const char *language : { "text", "txt", "plaintext", "", "TEXT", "md", "markdown" }) {
        CodeBlockView view("x", QString::fromUtf8(language), hidden);
        EXPECT_FALSE(view.isLanguageLabelShown()) << language;
        EXPECT_TRUE(view.languageLabel()->isHidden()) << language;
    }
    CodeBlockView ruby("x", "ruby3", hidden);
    EXPECT_TRUE(ruby.isLanguageLabelShown());
    EXPECT_FALSE(ruby.languageLabel()->isHidden());
    EXPECT_EQ(ruby.languageLabel()->text(), QStringLiteral("ruby3"));
    EXPECT_EQ(ruby.languageLabel()->font().pixelSize(), 10);
    EXPECT_EQ(ruby.languageLabel()->font().weight(), QFont::Medium);
}

TEST(CodeBlockView, ShowsCodeLiterallyInAMonospacedFont)
{
    const QString code = QStringLiteral("  indented **not bold**\n\tand `tick`");
    CodeBlockView view(code, "js", markdownHiddenLanguages());
    EXPECT_EQ(view.codeLabel()->text(), code);
    EXPECT_EQ(view.codeLabel()->document()->toPlainText(), code);
    const QFont font = view.codeLabel()->baseFont();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
    // Growing code is appended to the same document.
    view.setCode(code + "\nmore", "js");
    EXPECT_EQ(view.codeLabel()->document()->toPlainText(), code + "\nmore");
}

// A theme may name a proportional font as its fixed one; code stays monospace all the same,
// and a theme's real fixed font is kept.
TEST(MarkdownStyle, CodeIsFixedPitchWhateverTheThemeCallsFixed)
{
    QFont proportional = QApplication::font();
    proportional.setPixelSize(12);
    ASSERT_FALSE(QFontInfo(proportional).fixedPitch());
    const QFont code = markdown::fixedPitchFont(proportional);
    EXPECT_TRUE(QFontInfo(code).fixedPitch());
    EXPECT_EQ(code.pixelSize(), 12);

    const QFont themeFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_TRUE(QFontInfo(themeFixed).fixedPitch());
    EXPECT_EQ(markdown::fixedPitchFont(themeFixed).families(), themeFixed.families());

    // Code spans take it on top of their block's font, in headings too.
    const QTextCharFormat format =
        markdown::runFormat({ "x", InlineRun::Style::code, {} },
                            DesktopStyle::systemFont(17, QFont::Bold), QApplication::palette());
    EXPECT_TRUE(QFontInfo(format.font()).fixedPitch());
    EXPECT_EQ(format.font().weight(), QFont::Bold);
}

QList<MarkdownListItem> listItems(const QStringList &texts, bool isNumbered = false)
{
    QList<MarkdownListItem> items;
    for (const QString &text : texts)
        items.append({ text, 0, isNumbered });
    return items;
}

TEST(ListViews, StyleItemsAndNumberFromOne)
{
    BulletListView bullets(listItems({ "a **bold** and `code` word", "**unclosed" }));
    ASSERT_EQ(bullets.rowCount(), 2);
    EXPECT_EQ(bullets.markerLabel(0)->text(), QStringLiteral("\u2022"));
    EXPECT_EQ(bullets.markerLabel(0)->font().pixelSize(), 13);
    EXPECT_EQ(bullets.itemLabel(0)->text(), QStringLiteral("a bold and code word"));
    EXPECT_EQ(bullets.itemLabel(0)->baseFont().pixelSize(), 13);
    const QList<InlineRun> runs = bullets.itemLabel(0)->runs();
    ASSERT_EQ(runs.size(), 5);
    EXPECT_EQ(runs[1].styles, InlineRun::Styles(InlineRun::Style::strong));
    EXPECT_EQ(runs[3].styles, InlineRun::Styles(InlineRun::Style::code));
    EXPECT_EQ(bullets.itemLabel(1)->text(), QStringLiteral("**unclosed"));

    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts.append(QStringLiteral("item %1").arg(i));
    NumberedListView numbered(listItems(texts, true));
    ASSERT_EQ(numbered.rowCount(), 12);
    for (int i = 0; i < 12; ++i) {
        QLabel *marker = numbered.markerLabel(i);
        EXPECT_EQ(marker->text(), QStringLiteral("%1.").arg(i + 1));
        EXPECT_EQ(marker->width(), 20);
        EXPECT_EQ(marker->alignment(), Qt::AlignRight | Qt::AlignTop);
    }
}

// Each nested item's marker stands where the text of the item it is nested under begins;
// numbers count each run of numbered siblings from 1, and a bullet is a disc, a circle or a
// square by the bullets above it.
TEST(ListViews, NestedItemsStartWhereTheirParentsTextBegins)
{
    QWidget frame;
    auto *list = new NumberedListView({ { "step", 0, true },
                                        { "detail", 1, false },
                                        { "deeper", 2, false },
                                        { "first", 1, true },
                                        { "second", 1, true },
                                        { "next step", 0, true },
                                        { "again", 1, true },
                                        { "too deep to be true", 5, false } },
                                      &frame);
    frame.resize(300, 300);
    list->setGeometry(0, 0, 300, list->heightForWidth(300));
    frame.show();
    QCoreApplication::sendPostedEvents();

    QStringList markers;
    for (int row = 0; row < list->rowCount(); ++row)
        markers.append(list->markerLabel(row)->text());
    EXPECT_EQ(markers, QStringList({ "1.", "\u2022", "\u25e6", "1.", "2.", "2.", "1.", "\u2022" }));

    const auto x = [&](QWidget *widget) { return widget->mapTo(list, QPoint()).x(); };
    EXPECT_EQ(x(list->markerLabel(0)), 0);
    EXPECT_EQ(x(list->markerLabel(1)), x(list->itemLabel(0)));
    EXPECT_EQ(x(list->markerLabel(2)), x(list->itemLabel(1)));
    EXPECT_EQ(x(list->markerLabel(3)), x(list->itemLabel(0)));
    EXPECT_EQ(x(list->markerLabel(5)), 0);
    EXPECT_EQ(x(list->markerLabel(6)), x(list->itemLabel(5)));
    EXPECT_EQ(x(list->markerLabel(7)), x(list->itemLabel(6))); // one level below, no more
    EXPECT_GT(x(list->itemLabel(2)), x(list->itemLabel(1)));

    // From the right, right to left.
    list->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::sendPostedEvents();
    const auto right = [&](QWidget *widget) { return x(widget) + widget->width(); };
    EXPECT_EQ(right(list->markerLabel(0)), list->width());
    EXPECT_EQ(right(list->markerLabel(1)), right(list->itemLabel(0)));
    EXPECT_EQ(right(list->markerLabel(2)), right(list->itemLabel(1)));
}

TEST(ListViews, KeepRowsWhoseItemDidNotChange)
{
    BulletListView list(listItems({ "a", "b" }));
    QPointer<StyledTextLabel> first = list.itemLabel(0);
    list.setItems(listItems({ "a", "bc", "d" }));
    EXPECT_EQ(list.itemLabel(0), first.data());
    EXPECT_EQ(list.itemLabel(1)->text(), QStringLiteral("bc"));
    EXPECT_EQ(list.rowCount(), 3);
    // A row whose item moves a level down gets the marker and the place of that level.
    list.setItems({ { "a", 0, false }, { "bc", 1, true }, { "d", 0, false } });
    EXPECT_EQ(list.markerLabel(1)->text(), QStringLiteral("1."));
    EXPECT_GT(list.rowIndent(1), 0);
    EXPECT_EQ(list.rowIndent(2), 0);
    list.setItems(listItems({ "a" }));
    EXPECT_EQ(list.rowCount(), 1);
}

TEST(ListViews, RowsShowWithTheListAndAtOnceWhenAddedToAShownList)
{
    QWidget frame;
    frame.resize(300, 200);
    auto *list = new BulletListView(listItems({ "a", "b" }), &frame);
    list->setGeometry(0, 0, 300, 200);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(list->itemLabel(0)->isVisible());
    EXPECT_TRUE(list->itemLabel(1)->isVisible());

    list->setItems(listItems({ "a", "b", "c" }));
    EXPECT_TRUE(list->itemLabel(2)->isVisible());
    QCoreApplication::sendPostedEvents(); // the layout places the new row
    EXPECT_GT(list->itemLabel(2)->width(), 200);
    EXPECT_GT(list->itemLabel(2)->y() + list->itemLabel(2)->parentWidget()->y(),
              list->itemLabel(1)->y() + list->itemLabel(1)->parentWidget()->y());
}

TEST(TableGridView, DrawsExactlyColumnCountCellsPerRow)
{
    TableGridView table({ " A ", "\tB" }, { { "1", "2", "3" }, { " 1 " } }, 2);
    EXPECT_EQ(table.cellLabel(-1, 0)->text(), QStringLiteral("A"));
    EXPECT_EQ(table.cellLabel(-1, 1)->text(), QStringLiteral("B"));
    EXPECT_EQ(table.cellLabel(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(table.cellLabel(0, 2), nullptr); // "3" is not drawn
    EXPECT_EQ(table.cellLabel(1, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(table.cellLabel(1, 1)->text(), QString()); // missing cell drawn empty

    const QFont header = table.cellLabel(-1, 0)->baseFont();
    EXPECT_EQ(header.pixelSize(), 12);
    EXPECT_EQ(header.weight(), QFont::DemiBold);
    EXPECT_EQ(table.cellLabel(-1, 0)->contentsMargins(), QMargins(10, 6, 10, 6));
    const QFont body = table.cellLabel(0, 0)->baseFont();
    EXPECT_EQ(body.pixelSize(), 12);
    EXPECT_EQ(body.weight(), QFont::Normal);
    EXPECT_EQ(table.cellLabel(0, 0)->contentsMargins(), QMargins(10, 5, 10, 5));

    // One vertical rule per row between the two columns; a rule under the header and one
    // between the two body rows, lighter than the header's.
    int vertical = 0;
    QList<QColor> horizontal;
    for (RuleLine *rule : table.rules()) {
        if (rule->orientation() == Qt::Vertical)
            ++vertical;
        else
            horizontal.append(rule->color());
    }
    EXPECT_EQ(vertical, 3);
    ASSERT_EQ(horizontal.size(), 2);
    const QColor border = table.borderColor();
    EXPECT_NEAR(border.alphaF(), 0.3, 0.01);
    EXPECT_EQ(border.rgb(), QApplication::palette().color(QPalette::WindowText).rgb());
    QList<qreal> alphas { horizontal[0].alphaF(), horizontal[1].alphaF() };
    std::sort(alphas.begin(), alphas.end());
    EXPECT_NEAR(alphas[0], 0.15, 0.01);
    EXPECT_NEAR(alphas[1], 0.3, 0.01);
}

TEST(TableGridView, OneColumnHasNoVerticalRulesAndNoRowsOnlyTheHeaderRule)
{
    TableGridView oneColumn({ "A" }, { { "1" }, { "2" } }, 1);
    for (RuleLine *rule : oneColumn.rules())
        EXPECT_EQ(rule->orientation(), Qt::Horizontal);
    EXPECT_EQ(oneColumn.rules().size(), 2);

    TableGridView headerOnly({ "A", "B" }, {}, 2);
    int horizontal = 0;
    for (RuleLine *rule : headerOnly.rules())
        horizontal += rule->orientation() == Qt::Horizontal;
    EXPECT_EQ(horizontal, 1);
}

TEST(TableGridView, FollowsThePalette)
{
    TableGridView table({ "A" }, {}, 1);
    table.setPalette(darkPalette());
    const QRgb text = darkPalette().color(QPalette::WindowText).rgb();
    EXPECT_EQ(table.borderColor().rgb(), text);
    ASSERT_FALSE(table.rules().isEmpty());
    for (RuleLine *rule : table.rules())
        EXPECT_EQ(rule->color().rgb(), text);
}

TEST(QuoteBlockView, DrawsItsBlocksDimmedBesideABarOnTheLeadingSide)
{
    QWidget frame;
    frame.setAutoFillBackground(true);
    frame.resize(300, 200);
    auto *view = new MarkdownTextView(&frame);
    view->setMarkdown("> **Note:** it\n> > inner\n\nafter");
    view->renderPendingMarkdown();
    view->setGeometry(0, 0, 300, view->heightForWidth(300));
    frame.show();
    QCoreApplication::processEvents();

    auto *quote = dynamic_cast<QuoteBlockView *>(view->blockView(0));
    ASSERT_NE(quote, nullptr);
    ASSERT_EQ(quote->blockViewCount(), 2);
    auto *note = dynamic_cast<StyledTextLabel *>(quote->blockView(0));
    auto *inner = dynamic_cast<QuoteBlockView *>(quote->blockView(1));
    ASSERT_TRUE(note && inner);
    EXPECT_EQ(note->runs(),
              QList<InlineRun>({ { "Note:", InlineRun::Style::strong, {} }, { " it", {}, {} } }));

    // In the secondary colour, once only in the inner quote; the text after it is primary.
    const QColor secondary = DesktopStyle::secondaryText(frame.palette());
    EXPECT_EQ(note->palette().color(QPalette::WindowText), secondary);
    EXPECT_EQ(inner->blockView(0)->palette().color(QPalette::WindowText), secondary);
    EXPECT_EQ(textView(*view, 1)->palette().color(QPalette::WindowText),
              DesktopStyle::primaryText(frame.palette()));

    const int inset = QuoteBlockView::barWidth + QuoteBlockView::barSpacing;
    EXPECT_EQ(note->geometry(), QRect(inset, 0, quote->width() - inset, note->height()));
    EXPECT_EQ(inner->blockView(0)->mapTo(quote, QPoint()).x(), 2 * inset);
    const QImage image = frame.grab().toImage();
    const int y = note->height() / 2;
    const QColor background = image.pixelColor(inset - 2, y);
    EXPECT_NE(image.pixelColor(1, y), background) << "the bar";
    EXPECT_NE(image.pixelColor(inset + 1, inner->mapTo(&frame, QPoint()).y() + 2), background)
        << "the inner quote's bar";

    view->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_EQ(quote->barRect().right(), quote->width() - 1);
    EXPECT_EQ(note->geometry(), QRect(0, 0, quote->width() - inset, note->height()));

    frame.setPalette(darkPalette());
    EXPECT_EQ(note->palette().color(QPalette::WindowText),
              DesktopStyle::secondaryText(darkPalette()));
}

TEST(QuoteBlockView, AGrowingQuoteKeepsTheViewsOfItsUnchangedBlocks)
{
    MarkdownTextView view;
    view.setMarkdown("> first\n> sec");
    view.renderPendingMarkdown();
    QPointer<QuoteBlockView> quote = dynamic_cast<QuoteBlockView *>(view.blockView(0));
    ASSERT_NE(quote, nullptr);
    QPointer<QWidget> first = quote->blockView(0);
    view.setMarkdown("> first\n> second\n> - item");
    view.renderPendingMarkdown();
    EXPECT_EQ(view.blockView(0), quote.data());
    ASSERT_EQ(quote->blockViewCount(), 3);
    EXPECT_EQ(quote->blockView(0), first.data());
    EXPECT_EQ(textView(*quote, 1)->text(), QStringLiteral("second"));

    // Markers alone show nothing, not even the bar.
    view.setMarkdown(">\n>");
    view.renderPendingMarkdown();
    EXPECT_EQ(view.blockView(0), quote.data());
    EXPECT_TRUE(quote->isHidden());
    EXPECT_EQ(view.heightForWidth(300), 0);
}

// Streams the sample answer a few characters at a time, as the popup does.
TEST(MarkdownTextView, RendersOnlyTheLatestTextOncePerFrame)
{
    MarkdownTextView view;
    view.setMarkdown("# One");
    view.setMarkdown("# One\n- a");
    view.setMarkdown("# One\n- a\n- b");
    // Nothing is rendered before the event loop turns, and then only the latest text.
    EXPECT_EQ(view.blockViewCount(), 0);
    EXPECT_TRUE(view.hasPendingMarkdown());
    EXPECT_EQ(view.markdown(), QStringLiteral("# One\n- a\n- b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.hasPendingMarkdown(); }, 5000));
    EXPECT_EQ(view.blocks(), parseMarkdownContent("# One\n- a\n- b"));

    // A text set within a frame of the last rendering waits for the next frame.
    view.setMarkdown("# Two");
    EXPECT_TRUE(view.hasPendingMarkdown());
    EXPECT_EQ(view.blockViewCount(), 2);
    view.renderPendingMarkdown();
    EXPECT_FALSE(view.hasPendingMarkdown());
    EXPECT_EQ(view.blocks(), parseMarkdownContent("# Two"));

    // A view about to be shown (or grabbed) first renders what it was given.
    MarkdownTextView shown;
    shown.setMarkdown("Some *text*");
    shown.resize(300, 100);
    shown.show();
    EXPECT_EQ(shown.blockViewCount(), 1);
}

TEST(MarkdownTextView, StreamingKeepsTheViewsOfUnchangedBlocks)
{
    MarkdownTextView view;
    QList<QPointer<QWidget>> previousViews;
    QList<MarkdownBlock> previousBlocks;
    int kept = 0;
    for (qsizetype end = 1; end <= sampleAnswer.size(); end += 3) {
        view.setMarkdown(sampleAnswer.left(end));
        view.renderPendingMarkdown();
        const QList<MarkdownBlock> blocks = view.blocks();
        ASSERT_EQ(blocks, parseMarkdownContent(sampleAnswer.left(end)));
        ASSERT_EQ(view.blockViewCount(), blocks.size());
        // Every block but the last two (the one that grows and one it may have turned from)
        // that is the same as before keeps its widget.
        for (qsizetype i = 0; i + 2 < blocks.size() && i < previousViews.size(); ++i) {
            if (blocks[i] == previousBlocks[i]) {
                ASSERT_EQ(view.blockView(int(i)), previousViews[i].data()) << i;
                ++kept;
            }
        }
        previousViews.clear();
        for (int i = 0; i < view.blockViewCount(); ++i)
            previousViews.append(view.blockView(i));
        previousBlocks = blocks;
    }
    EXPECT_GT(kept, 1000);

    // A block that changes kind gets a new view: a table line becomes a table.
    view.setMarkdown("| a | b |");
    view.renderPendingMarkdown();
    EXPECT_NE(textView(view, 0), nullptr);
    view.setMarkdown("| a | b |\n|---|---|");
    view.renderPendingMarkdown();
    EXPECT_NE(dynamic_cast<TableGridView *>(view.blockView(0)), nullptr);
    view.setMarkdown("");
    view.renderPendingMarkdown();
    EXPECT_EQ(view.blockViewCount(), 0);
}

TEST(MarkdownTextView, TakesTheOfferedWidthAndTheHeightItNeedsInAScrollArea)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *view = new MarkdownTextView;
    area.setWidget(view);
    area.resize(380, 300);
    area.show();
    view->setMarkdown(sampleAnswer.left(200));
    view->renderPendingMarkdown();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->width(), area.viewport()->width());
    // Shorter than the visible area: the area stretches the view, the blocks keep their height.
    const int shortHeight = view->heightForWidth(view->width());
    EXPECT_EQ(view->height(), area.viewport()->height());
    QWidget *last = view->blockView(view->blockViewCount() - 1);
    EXPECT_EQ(last->geometry().bottom() + 1, shortHeight);
    EXPECT_EQ(last->height(), last->heightForWidth(last->width()));

    view->setMarkdown(sampleAnswer);
    view->renderPendingMarkdown();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->width(), area.viewport()->width());
    EXPECT_EQ(view->height(), view->heightForWidth(view->width()));
    EXPECT_GT(view->height(), shortHeight);
    EXPECT_GT(view->height(), area.viewport()->height()); // so the area scrolls vertically
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible()); // the long word wraps
    // Every block has the height it needs, 8 pixels below the one before.
    for (int i = 0; i < view->blockViewCount(); ++i) {
        QWidget *block = view->blockView(i);
        EXPECT_EQ(block->height(), block->heightForWidth(block->width())) << i;
        if (i == 0)
            continue;
        EXPECT_EQ(view->blockView(i)->y(), view->blockView(i - 1)->geometry().bottom() + 1 + 8)
            << i;
    }
    const QWidget *lastBlock = view->blockView(view->blockViewCount() - 1);
    EXPECT_EQ(lastBlock->geometry().bottom() + 1, view->height());
}

TEST(StyledTextLabel, MouseSelectionIsCopiedWithTheKeyboard)
{
    StyledTextLabel label;
    label.setRuns({ InlineRun { "Select this text", {}, {} } });
    label.resize(300, label.heightForWidth(300));
    label.show();
    const int y = label.height() / 2;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(0, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(299, y), label.mapToGlobal(QPointF(299, y)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&label, &move);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(299, y));
    ASSERT_TRUE(label.hasSelectedText());
    EXPECT_EQ(label.selectedText(), QStringLiteral("Select this text"));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Select this text"));

    label.setSelection(7, 4);
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("this"));
}

// A paragraph streamed into a shown label a word at a time, as an answer arrives, looks,
// wraps and selects as the paragraph given at once: left to right with a style that closes
// lines after it opened, and right to left.
TEST(StyledTextLabel, AStreamedParagraphLooksAndSelectsAsOneGivenAtOnce)
{
    const QStringList paragraphs = {
        QStringLiteral("Binary search finds an item in a sorted list by halving the range it "
                       "looks at, so it needs about log n steps; **a bold stretch that goes on "
                       "for a good few words before it is closed** and then the sentence "
                       "carries on until it has wrapped many times over."),
        QStringLiteral("\u05d7\u05d9\u05e4\u05d5\u05e9 \u05d1\u05d9\u05e0\u05d0\u05e8\u05d9 "
                       "\u05de\u05d5\u05e6\u05d0 \u05e4\u05e8\u05d9\u05d8 list "
                       "\u05d1\u05e8\u05e9\u05d9\u05de\u05d4 \u05de\u05de\u05d5\u05d9\u05e0\u05ea "
                       "\u05d1\u05d7\u05e6\u05d9\u05d9\u05ea \u05d4\u05d8\u05d5\u05d5\u05d7 "
                       "\u05e9\u05d5\u05d1 \u05d5\u05e9\u05d5\u05d1 \u05e2\u05d3 "
                       "\u05e9\u05d4\u05d5\u05d0 \u05e0\u05de\u05e6\u05d0."),
    };
    for (const QString &paragraph : paragraphs) {
        SCOPED_TRACE(paragraph.left(20).toStdString());
        StyledTextLabel label;
        label.resize(200, 20);
        label.show();
        // Each piece is laid out at the label's width before the next arrives, as its block
        // stack asks for its height.
        const auto stream = [&](const QString &text) {
            label.setRuns(parseInlineMarkdown(text));
            label.resize(200, label.heightForWidth(label.width()));
        };
        for (qsizetype end = paragraph.indexOf(u' '); end != -1;
             end = paragraph.indexOf(u' ', end + 1))
            stream(paragraph.left(end + 1));
        stream(paragraph);
        StyledTextLabel fresh;
        fresh.setRuns(parseInlineMarkdown(paragraph));
        fresh.resize(label.size());
        const QString text = fresh.text();

        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label.height(), fresh.heightForWidth(200));
        EXPECT_EQ(label.grab().toImage(), fresh.grab().toImage());
        label.selectAll();
        EXPECT_EQ(label.selectedText(), text);
        label.setSelection(30, 80);
        EXPECT_EQ(label.selectedText(), text.mid(30, 80));
        // A new width wraps the whole paragraph anew, and the selection stays on its text.
        label.resize(260, label.heightForWidth(260));
        EXPECT_EQ(label.selectedText(), text.mid(30, 80));
        label.clearSelection();
        fresh.resize(label.size());
        EXPECT_EQ(label.grab().toImage(), fresh.grab().toImage());
    }
}

TEST(StyledTextLabel, ClickingALinkOpensWebAddressesOnly)
{
    UrlRecorder recorder(
        { QStringLiteral("https"), QStringLiteral("javascript"), QStringLiteral("file") });

    MarkdownTextView view;
    view.setMarkdown("[web](https://example.com/page)\n[script](javascript:alert(1))\n"
                     "[local](file:///etc/passwd)");
    view.renderPendingMarkdown();
    view.resize(300, view.heightForWidth(300));
    view.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        StyledTextLabel *label = textView(view, i);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    }
    EXPECT_EQ(recorder.urls, QList<QUrl>({ QUrl("https://example.com/page") }));
}

void renderSample(const QPalette &palette, const QString &fileName)
{
    QWidget frame;
    frame.setPalette(palette);
    frame.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *view = new MarkdownTextView;
    layout->addWidget(view);
    // Stream it in, so the picture shows what the incremental updates leave behind.
    for (qsizetype end = 5; end < sampleAnswer.size(); end += 5) {
        view->setMarkdown(sampleAnswer.left(end));
        view->renderPendingMarkdown();
    }
    view->setMarkdown(sampleAnswer);
    view->renderPendingMarkdown();
    frame.resize(380, layout->totalHeightForWidth(380));
    frame.show();
    QCoreApplication::processEvents();
    frame.resize(380, layout->totalHeightForWidth(380));
    QCoreApplication::processEvents();

    const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    const QImage image = frame.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir(folder).filePath(fileName)));
}

TEST(MarkdownTextView, RendersASampleAnswerToPngs)
{
    renderSample(QApplication::palette(), QStringLiteral("markdown-answer-light.png"));
    renderSample(darkPalette(), QStringLiteral("markdown-answer-dark.png"));
}

} // namespace
