// What keeps hostile answers from freezing the popup or filling memory: long lines shown cut
// and unstyled, large tables, lists and answers shown in part with a note, and streamed
// paragraphs extended in place.

#include "support/RepeatedText.h"
#include "support/ResourceGuard.h"

#include "views/markdown/BlockStackView.h"
#include "views/markdown/BulletListView.h"
#include "views/markdown/CodeBlockView.h"
#include "views/markdown/InlineMarkdown.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/markdown/OmissionNote.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/markdown/TableGridView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

qsizetype longestBlockLength(const QTextDocument *document)
{
    qsizetype longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax<qsizetype>(longest, block.length() - 1);
    return longest;
}

QString number(qsizetype n)
{
    return QLocale().toString(n);
}

TEST(StyledTextLabel, LongLinesAreCutWithAnEllipsis)
{
    const qsizetype limit = StyledTextLabel::maxShownLineLength;
    StyledTextLabel label;
    const QString text = QString(limit + 5, u'x') + u"\nshort\n"_qs + QString(limit, u'y');
    label.setPlainText(text);
    EXPECT_EQ(label.text(), text); // the label still holds all of it
    EXPECT_EQ(label.document()->toPlainText(),
              QString(limit, u'x') + QChar(0x2026) + u"\nshort\n"_qs + QString(limit, u'y'));

    // A cut that starts in one run goes on through the next ones up to the line break.
    label.setRuns({ { QString(limit - 1, u'a'), {}, {} },
                    { u"bcd"_qs, InlineRun::Style::strong, {} },
                    { u"ef\ngh"_qs, {}, {} } });
    EXPECT_EQ(label.document()->toPlainText(),
              QString(limit - 1, u'a') + u"b"_qs + QChar(0x2026) + u"\ngh"_qs);
}

TEST(StyledTextLabel, AStreamedParagraphIsExtendedNotRebuilt)
{
    const QString paragraph =
        QStringLiteral("Some **bold** words, `code` and [a link](https://example.com) end.");
    StyledTextLabel label;
    StyledTextLabel fresh;
    int appendsAtTheEnd = 0;
    int changes = 0;
    int lengthBefore = 0;
    label.heightForWidth(300); // the document reports changes once it has a layout
    QObject::connect(label.document(), &QTextDocument::contentsChange,
                     [&](int position, int removed, int) {
                         ++changes;
                         appendsAtTheEnd += position == lengthBefore && removed == 0;
                     });
    for (qsizetype end = 1; end <= paragraph.size(); ++end) {
        const QList<InlineRun> runs = parseInlineMarkdown(paragraph.left(end));
        lengthBefore = label.document()->characterCount() - 1;
        label.setRuns(runs);
        fresh.setRuns({});
        fresh.setRuns(runs);
        // The same text in the same formats as a label given the runs at once.
        ASSERT_EQ(label.document()->toPlainText(), fresh.document()->toPlainText()) << end;
        QTextBlock a = label.document()->firstBlock();
        QTextBlock b = fresh.document()->firstBlock();
        for (auto i = a.begin(), j = b.begin(); !i.atEnd() || !j.atEnd(); ++i, ++j) {
            ASSERT_FALSE(i.atEnd() || j.atEnd()) << end;
            ASSERT_EQ(i.fragment().text(), j.fragment().text()) << end;
            ASSERT_EQ(i.fragment().charFormat(), j.fragment().charFormat()) << end;
        }
    }
    // Most pieces only add text in the style the paragraph ended with.
    EXPECT_GT(appendsAtTheEnd, changes / 2);
}

TEST(InlineMarkdown, VeryLongLinesStayPlain)
{
    const QString styled = u"**bold** "_qs + QString(maxStyledInlineLength - 9, u'x');
    EXPECT_GT(parseInlineMarkdown(styled).size(), 1);
    const QString tooLong = styled + u"y"_qs;
    EXPECT_EQ(parseInlineMarkdown(tooLong), QList<InlineRun>({ { tooLong, {}, {} } }));
}

TEST(TableGridView, LargeTablesShowTheirFirstColumnsAndRowsWithANote)
{
    const ResourceGuard guard("a table of 5,000 columns and 300 rows", std::chrono::seconds(60),
                              1024);
    QStringList headers;
    for (int c = 0; c < 5000; ++c)
        headers.append(QString::number(c));
    const QList<QStringList> rows(300, headers);
    TableGridView table(headers, rows.mid(0, 10), int(headers.size()));
    const int columns = TableGridView::maxShownColumns;
    EXPECT_EQ(table.shownColumnCount(), columns);
    EXPECT_EQ(table.columnCount(), 5000);
    EXPECT_NE(table.cellLabel(-1, columns - 1), nullptr);
    EXPECT_EQ(table.cellLabel(-1, columns), nullptr);
    EXPECT_EQ(table.cellLabel(9, columns), nullptr);
    EXPECT_FALSE(table.omissionNote()->isHidden());
    EXPECT_EQ(table.omissionNote()->text(),
              u"Only the first %1 of %2 columns are shown."_qs.arg(number(columns), number(5000)));

    table.setTable(headers, rows, int(headers.size()));
    const int shownRows = TableGridView::maxShownRows;
    EXPECT_NE(table.cellLabel(shownRows - 1, 0), nullptr);
    EXPECT_EQ(table.cellLabel(shownRows, 0), nullptr);
    EXPECT_EQ(table.omissionNote()->text(),
              u"Only the first %1 of %2 columns are shown. Only the first %3 of %4 rows are "
              "shown."_qs.arg(number(columns), number(5000), number(shownRows), number(300)));

    TableGridView small({ "A", "B" }, { { "1", "2" } }, 2);
    EXPECT_TRUE(small.omissionNote()->isHidden());
}

TEST(TableGridView, TheNoteSitsBelowTheOutlinedTable)
{
    QStringList headers;
    for (int c = 0; c < 20; ++c)
        headers.append(u"h%1"_qs.arg(c));
    MarkdownTextView view;
    view.setMarkdown(u"|"_qs + headers.join(u'|') + u"|\n|"_qs + QStringList(20, u"-"_qs).join(u'|')
                     + u"|\n|"_qs + QStringList(20, u"1"_qs).join(u'|') + u"|\nAfter."_qs);
    view.renderPendingMarkdown();
    view.resize(380, view.heightForWidth(380));
    view.show();
    QCoreApplication::processEvents();
    auto *table = dynamic_cast<TableGridView *>(view.blockView(0));
    ASSERT_NE(table, nullptr);
    const OmissionNote *note = table->omissionNote();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->geometry().bottom(), table->height() - 2); // inside the table's margin
    EXPECT_GT(note->geometry().top(), table->cellLabel(0, 0)->mapTo(table, QPoint()).y());

    const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    EXPECT_TRUE(view.grab().save(QDir(folder).filePath(u"wide-table.png"_qs)));
}

TEST(ListViews, LongListsShowTheirFirstItemsWithANote)
{
    const QList<MarkdownListItem> items(5000, { u"item"_qs, 0, false });
    BulletListView list(items.mid(0, 3));
    EXPECT_TRUE(list.omissionNote()->isHidden());
    list.setItems(items);
    EXPECT_EQ(list.rowCount(), BulletListView::maxShownItems);
    EXPECT_EQ(list.items().size(), 5000);
    EXPECT_EQ(list.omissionNote()->text(),
              u"Only the first %1 of %2 items are shown."_qs.arg(
                  number(BulletListView::maxShownItems), number(5000)));
    list.setItems(items.mid(0, 2));
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.omissionNote()->isHidden());
}

TEST(CodeBlockView, AVeryLongLanguageIsShownCut)
{
    CodeBlockView view({}, QString(100000, u'`'), markdownHiddenLanguages());
    EXPECT_EQ(view.languageLabel()->text(), QString(80, u'`') + QChar(0x2026));
}

struct HostileAnswer
{
    const char *name;
    QString answer;
};

class HostileAnswers : public testing::TestWithParam<HostileAnswer>
{
};

// Streamed in token-sized pieces into a view in a scroll area, with a frame every few
// kilobytes: each of these froze the popup for minutes, or took gigabytes, when every piece
// was rendered and nothing was bounded.
TEST_P(HostileAnswers, StreamWithinBoundsAndShowWhatTheyCan)
{
    const QString &answer = GetParam().answer;
    const ResourceGuard guard(GetParam().name, std::chrono::seconds(60), 768);
    QScrollArea area;
    auto *view = new MarkdownTextView;
    area.setWidgetResizable(true);
    area.setWidget(view);
    area.resize(380, 420);
    area.show();
    for (qsizetype end = 5; end < answer.size() + 5; end += 5) {
        view->setMarkdown(QString::fromRawData(answer.constData(), qMin(end, answer.size())));
        if (end % 4096 == 0) {
            view->renderPendingMarkdown();
            QCoreApplication::processEvents();
        }
    }
    view->renderPendingMarkdown();
    QCoreApplication::processEvents();

    EXPECT_EQ(view->markdown(), answer);
    ASSERT_GT(view->blockViewCount(), 0);
    EXPECT_LE(view->blockViewCount(), MarkdownTextView::maxShownBlocks);
    for (const BlockStackView *stack : view->findChildren<BlockStackView *>()) // quotes too
        EXPECT_LE(stack->blockViewCount(), MarkdownTextView::maxShownBlocks);
    for (const StyledTextLabel *label : view->findChildren<StyledTextLabel *>())
        EXPECT_LE(longestBlockLength(label->document()), StyledTextLabel::maxShownLineLength + 1);
    EXPECT_EQ(!view->omissionNote()->isHidden(),
              view->blocks().size() > MarkdownTextView::maxShownBlocks);
}

QString wideTable(int columns)
{
    QString header = u"|"_qs;
    QString separator = u"|"_qs;
    for (int c = 0; c < columns; ++c) {
        header += u" h |"_qs;
        separator += u"---|"_qs;
    }
    return header + u'\n' + separator + u'\n' + header + u'\n';
}

constexpr qsizetype answerCap = 256 * 1024;

// Every line two columns deeper than the one before.
QString staircaseList()
{
    QString answer;
    for (int level = 0; answer.size() < answerCap; ++level)
        answer += QString(2 * level, u' ') + u"- x\n"_qs;
    return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileAnswers,
    testing::Values(
        HostileAnswer { "Stars", repeated(u"*"_qs, answerCap) },
        HostileAnswer { "MixedEmphasis",
                        repeated(u"*a _b **c __d ~~e *f_ g** h__ i~~ "_qs, answerCap) },
        HostileAnswer { "LinkOpeners", repeated(u"[a]("_qs, answerCap) },
        HostileAnswer { "Backticks", repeated(u"`"_qs, answerCap) },
        HostileAnswer { "LongCodeLine", u"```\n"_qs + repeated(u"x"_qs, answerCap) },
        HostileAnswer { "WideTable", wideTable(5000) },
        HostileAnswer { "TallTable", u"| a |\n|---|\n"_qs + repeated(u"| b |\n"_qs, answerCap) },
        HostileAnswer { "LongList", repeated(u"- a\n"_qs, answerCap) },
        HostileAnswer { "StaircaseList", staircaseList() },
        HostileAnswer { "QuoteMarkers", repeated(u">"_qs, answerCap) },
        HostileAnswer { "DeeplyQuotedLines", repeated(u"> > > > > > > > x\n"_qs, answerCap) },
        HostileAnswer { "LongQuote", repeated(u"> a\nb\n"_qs, answerCap) },
        HostileAnswer { "ManyParagraphs", repeated(u"a\n"_qs, answerCap) }),
    [](const testing::TestParamInfo<HostileAnswer> &info) { return info.param.name; });

} // namespace
