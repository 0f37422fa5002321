#include "views/markdown/StyledTextLabel.h"
#include "views/markdown/StyledTextLabelAccessible.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StyledTextAccessibilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StyledTextLabelAccessible::install();
        label.setRuns(
            { { QStringLiteral("Lasting a "), {}, {} },
              { QStringLiteral("very"), InlineRun::Style::strong, {} },
              { QStringLiteral(" short time, like a mayfly over a summer pond."), {}, {} } });
        label.resize(120, label.heightForWidth(120));
        label.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
        label.grab(); // lays the text out at this width
        interface = QAccessible::queryAccessibleInterface(&label);
        ASSERT_NE(interface, nullptr);
        text = interface->textInterface();
        ASSERT_NE(text, nullptr);
    }

    StyledTextLabel label;
    QAccessibleInterface *interface = nullptr;
    QAccessibleTextInterface *text = nullptr;
};

TEST_F(StyledTextAccessibilityTest, NameAndTextAreThePlainWordsWithoutMarkup)
{
    const QString words =
        QStringLiteral("Lasting a very short time, like a mayfly over a summer pond.");
    EXPECT_EQ(interface->role(), QAccessible::Paragraph);
    EXPECT_EQ(interface->text(QAccessible::Name), words);
    EXPECT_EQ(text->characterCount(), words.size());
    EXPECT_EQ(text->text(0, -1), words);
    EXPECT_EQ(text->text(10, 14), QStringLiteral("very"));
    EXPECT_EQ(text->text(55, 500), QStringLiteral("pond."));
    EXPECT_TRUE(interface->state().readOnly);

    // A name given by the program wins over the text.
    label.setAccessibleName(QStringLiteral("Summary"));
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Summary"));
}

TEST_F(StyledTextAccessibilityTest, SelectionFollowsTheLabelBothWays)
{
    EXPECT_EQ(text->selectionCount(), 0);
    struct Case
    {
        int start, end;
        int expectedStart, expectedEnd;
    };
    for (const Case &c : { Case { 10, 14, 10, 14 }, Case { 14, 10, 10, 14 }, Case { -5, 7, 0, 7 },
                           Case { 50, 900, 50, 60 } }) {
        text->setSelection(0, c.start, c.end);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(c.expectedStart, c.expectedEnd))
            << c.start << ".." << c.end;
        EXPECT_EQ(label.selectedText(),
                  label.text().mid(c.expectedStart, c.expectedEnd - c.expectedStart));
        EXPECT_EQ(text->selectionCount(), 1);
    }
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // What the user selects with the mouse is what the reader is told.
    label.setSelection(2, 5);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 7));
    EXPECT_EQ(text->cursorPosition(), 7);
}

TEST_F(StyledTextAccessibilityTest, CharacterPlacesAndPointsAgreeOverWrappedLines)
{
    const QRect first = text->characterRect(0);
    const QRect last = text->characterRect(text->characterCount() - 1);
    ASSERT_TRUE(first.isValid());
    EXPECT_TRUE(QRect(label.mapToGlobal(QPoint(0, 0)), label.size()).contains(first));
    EXPECT_GT(last.top(), first.bottom()) << "the text was expected to wrap at 120 px";
    for (int offset = 0; offset < text->characterCount(); offset += 7) {
        const QRect place = text->characterRect(offset);
        EXPECT_EQ(text->offsetAtPoint(place.center()), offset) << offset;
    }
}

// An answer streams in a word at a time, and the label keeps the lines it has settled in blocks
// of their own: the reader still gets the places of the words the user sees.
TEST_F(StyledTextAccessibilityTest, AStreamedParagraphHasThePlacesOfOneGivenAtOnce)
{
    const QString words = QStringLiteral(
        "Binary search finds an item in a sorted list by halving the range it looks at, so "
        "it needs about log n steps and the list is never read in full.");
    StyledTextLabel streamed;
    streamed.resize(120, 20);
    streamed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&streamed));
    for (qsizetype end = words.indexOf(u' '); end != -1; end = words.indexOf(u' ', end + 1)) {
        streamed.setPlainText(words.left(end + 1));
        streamed.resize(120, streamed.heightForWidth(120));
    }
    streamed.setPlainText(words);
    streamed.resize(120, streamed.heightForWidth(120));
    StyledTextLabel fresh;
    fresh.setPlainText(words);
    fresh.resize(streamed.size());
    fresh.move(streamed.pos());
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    QAccessibleTextInterface *streamedText =
        QAccessible::queryAccessibleInterface(&streamed)->textInterface();
    QAccessibleTextInterface *freshText =
        QAccessible::queryAccessibleInterface(&fresh)->textInterface();
    ASSERT_NE(streamedText, nullptr);
    ASSERT_NE(freshText, nullptr);
    const QPoint shift = streamed.mapToGlobal(QPoint()) - fresh.mapToGlobal(QPoint());
    for (int offset = 0; offset < words.size(); offset += 5) {
        const QRect place = streamedText->characterRect(offset);
        EXPECT_EQ(place, freshText->characterRect(offset).translated(shift)) << offset;
        EXPECT_EQ(streamedText->offsetAtPoint(place.center()), offset) << offset;
    }
}

} // namespace
