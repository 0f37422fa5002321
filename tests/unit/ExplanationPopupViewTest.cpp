#include "views/popup/ExplanationPopupView.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/ConversationView.h"
#include "views/popup/ErrorRow.h"
#include "views/popup/FollowUpSection.h"
#include "views/popup/PopupHeader.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupText.h"
#include "views/popup/UserMessageBubble.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ViewTest : public testing::Test
{
protected:
    ViewTest()
        : view(
            state, [this] { ++dismissals; },
            [this](const QString &question) { sent.append(question); })
    { }

    bool shows(const char *name) const
    {
        const QWidget *child = view.findChild<QWidget *>(QLatin1String(name));
        return child && child->isVisibleTo(&view);
    }

    QWidget *child(const char *name) const { return view.findChild<QWidget *>(name); }
    ActivatingTextField *field() const { return view.findChild<ActivatingTextField *>(); }

    PopupState state;
    int dismissals = 0;
    QStringList sent;
    ExplanationPopupView view;
};

TEST_F(ViewTest, AwaitingTheFirstAnswerShowsOnlyTheLoadingRow)
{
    state.setOriginalText(QStringLiteral("Getting text..."));
    state.setIsLoading(true);
    EXPECT_TRUE(shows("loadingRow"));
    EXPECT_FALSE(shows("errorRow"));
    EXPECT_FALSE(shows("bottomAnchor"));
    EXPECT_FALSE(shows("followUpSection"));
    EXPECT_EQ(view.findChild<PopupHeader *>()->text(), QStringLiteral("Getting text..."));

    // The first chunk replaces the loading row and brings the follow-up section.
    state.setExplanation(QStringLiteral("An"));
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("An"));
    EXPECT_FALSE(shows("loadingRow"));
    EXPECT_TRUE(shows("bottomAnchor"));
    EXPECT_TRUE(shows("followUpSection"));
}

TEST_F(ViewTest, ErrorBeforeAnyAnswerShowsOnlyTheErrorRow)
{
    state.setError(QStringLiteral("No text selected. Please highlight some text and try again."));
    EXPECT_TRUE(shows("errorRow"));
    EXPECT_EQ(view.findChild<ErrorRow *>()->text(),
              QStringLiteral("No text selected. Please highlight some text and try again."));
    EXPECT_FALSE(shows("loadingRow"));
    EXPECT_FALSE(shows("bottomAnchor"));
    EXPECT_FALSE(shows("followUpSection"));
}

TEST_F(ViewTest, ConversationWithErrorShowsMessagesThenTheErrorAndKeepsFollowUps)
{
    state.setExplanation(QStringLiteral("Partial"));
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("Partial"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Why?"));
    state.setError(QStringLiteral("Network error: The request timed out."));
    EXPECT_TRUE(shows("errorRow"));
    EXPECT_TRUE(shows("bottomAnchor"));
    EXPECT_FALSE(shows("loadingRow"));
    EXPECT_TRUE(shows("followUpSection"));
    const QList<UserMessageBubble *> bubbles = view.findChildren<UserMessageBubble *>();
    ASSERT_EQ(bubbles.size(), 1);
    EXPECT_EQ(bubbles.first()->text(), QStringLiteral("Why?"));

    // The error row comes after the messages.
    QWidget *errorRow = child("errorRow");
    EXPECT_GT(errorRow->parentWidget()->layout()->indexOf(errorRow),
              errorRow->parentWidget()->layout()->indexOf(bubbles.first()));
}

TEST_F(ViewTest, FollowUpSectionNeedsAnAnswerOrAnExplanation)
{
    EXPECT_FALSE(shows("followUpSection"));
    state.setExplanation(QStringLiteral("x"));
    EXPECT_TRUE(shows("followUpSection"));
    state.setExplanation(std::nullopt);
    EXPECT_FALSE(shows("followUpSection"));
    state.addMessage(QStringLiteral("assistant"), QString());
    EXPECT_TRUE(shows("followUpSection"));
    // An empty conversation without loading or error shows nothing but the anchor.
    state.setConversationHistory({});
    EXPECT_TRUE(shows("bottomAnchor"));
    EXPECT_FALSE(shows("loadingRow"));
    EXPECT_FALSE(shows("errorRow"));
}

TEST_F(ViewTest, DuringAFollowUpThereIsNoLoadingRowAndInputIsDisabled)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("A"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Q"));
    state.addMessage(QStringLiteral("assistant"), QString());
    QTest::keyClicks(field(), QStringLiteral("next"));
    state.setIsLoading(true);
    EXPECT_FALSE(shows("loadingRow"));
    EXPECT_FALSE(child("followUpField")->isEnabled());
    EXPECT_FALSE(child("sendButton")->isEnabled());

    state.setIsLoading(false);
    EXPECT_TRUE(child("followUpField")->isEnabled());
    EXPECT_TRUE(child("sendButton")->isEnabled());
}

TEST_F(ViewTest, EachMessageKeepsItsViewAndOnlyChangedTextIsRenderedAgain)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("First answer"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Q"));
    state.addMessage(QStringLiteral("assistant"), QString());
    auto *content = view.findChild<QScrollArea *>()->widget();
    const QList<QWidget *> before = content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);

    state.updateMessageContent(2, QStringLiteral("Second"));
    state.updateMessageContent(2, QStringLiteral("Second answer"));
    EXPECT_EQ(content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), before);

    // A failed follow-up removes its answer: that view goes, the others stay.
    QList<ConversationMessage> history = state.conversationHistory();
    history.removeLast();
    state.setConversationHistory(history);
    EXPECT_EQ(content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(),
              before.size() - 1);
}

struct TruncationCase
{
    const char *name;
    QString cluster;
    int count;
    bool truncated;
};

class TruncationTest : public testing::TestWithParam<TruncationCase>
{
};

TEST_P(TruncationTest, CountsUserPerceivedCharacters)
{
    const TruncationCase &c = GetParam();
    QString text;
    for (int i = 0; i < c.count; ++i)
        text += c.cluster;
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += c.cluster;
    EXPECT_EQ(truncatedOriginalText(text), c.truncated ? hundred + QStringLiteral("...") : text);
}

// Family emoji (ZWJ sequence), a thumbs-up with a skin tone, Devanagari conjuncts with vowel
// signs, a flag, and a letter with combining marks: each is one character.
INSTANTIATE_TEST_SUITE_P(
    Clusters, TruncationTest,
    testing::Values(
        TruncationCase { "ascii100", QStringLiteral("a"), 100, false },
        TruncationCase { "ascii101", QStringLiteral("a"), 101, true },
        TruncationCase { "ascii250", QStringLiteral("a"), 250, true },
        TruncationCase { "family100", QString::fromUtf8("👨‍👩‍👧‍👦"), 100, false },
        TruncationCase { "family101", QString::fromUtf8("👨‍👩‍👧‍👦"), 101, true },
        TruncationCase { "thumbsSkinTone101", QString::fromUtf8("👍🏽"), 101, true },
        TruncationCase { "devanagari100", QString::fromUtf8("क्षि"), 100, false },
        TruncationCase { "devanagari101", QString::fromUtf8("क्षि"), 101, true },
        TruncationCase { "emojiAndDevanagari100", QString::fromUtf8("🙏🏽नमस्ते"),
                         25, false },
        TruncationCase { "flag101", QString::fromUtf8("🇮🇳"), 101, true },
        TruncationCase { "combining101", QString::fromUtf8("e\u0301\u0323"), 101, true }),
    [](const testing::TestParamInfo<TruncationCase> &info) { return info.param.name; });

TEST(TruncationMixedTest, EmojiBesideDevanagariIsCutBetweenClusters)
{
    // "🙏🏽" + "न" + "म" + "स्ते" is four characters; 25 repeats are exactly 100.
    const QString unit = QString::fromUtf8("🙏🏽नमस्ते");
    QString hundred;
    for (int i = 0; i < 25; ++i)
        hundred += unit;
    EXPECT_EQ(truncatedOriginalText(hundred), hundred);
    const QString withEmoji = hundred + QString::fromUtf8("🙏🏽");
    EXPECT_EQ(truncatedOriginalText(withEmoji), hundred + QStringLiteral("..."));
    const QString withConjunct = hundred + QString::fromUtf8("स्ते");
    EXPECT_EQ(truncatedOriginalText(withConjunct), hundred + QStringLiteral("..."));
}

TEST_F(ViewTest, HeaderShowsTheTruncatedText)
{
    state.setOriginalText(QString(150, QLatin1Char('x')));
    const QString hundred(100, QLatin1Char('x'));
    EXPECT_EQ(view.truncatedOriginalText(), hundred + QStringLiteral("..."));
    EXPECT_EQ(view.findChild<PopupHeader *>()->text(), view.truncatedOriginalText());
}

TEST_F(ViewTest, AllContentJoinsTheAnswersWithoutQuestions)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("\n  First answer."));
    state.addMessage(QStringLiteral("user"), QStringLiteral("A question?"));
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("Second answer.\n\n"));
    EXPECT_EQ(allContent(state.conversationHistory()),
              QStringLiteral("First answer.\n\nSecond answer."));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Unanswered"));
    state.addMessage(QStringLiteral("assistant"), QString());
    EXPECT_EQ(allContent(state.conversationHistory()),
              QStringLiteral("First answer.\n\nSecond answer."));
    EXPECT_EQ(allContent({}), QString());
}

TEST_F(ViewTest, CopyPutsAllAnswersOnTheClipboardAndShowsCopiedForAWhile)
{
    constexpr std::chrono::milliseconds shown(1000);
    view.findChild<FollowUpSection *>()->setCopiedDuration(shown);
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("A"));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Q"));
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("B"));
    auto *copy = view.findChild<QAbstractButton *>("copyButton");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Result"));

    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\n\nB"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copied!"));

    // A second press a quarter of the way does not prolong the first press's time: the
    // indicator goes sooner after it than a whole time. (A timer never fires early.)
    QTest::qWait(int(shown.count()) / 4);
    ASSERT_EQ(copy->text(), QStringLiteral("Copied!"));
    copy->click();
    QElapsedTimer sinceSecondPress;
    sinceSecondPress.start();
    EXPECT_EQ(copy->text(), QStringLiteral("Copied!"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy->text() != QStringLiteral("Copied!"); }, 5000));
    EXPECT_LT(sinceSecondPress.elapsed(), shown.count());
    EXPECT_EQ(copy->text(), QStringLiteral("Copy Result"));
}

TEST_F(ViewTest, SendRefusesEmptyTextAndRequestsInFlight)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("A"));
    auto *send = view.findChild<QAbstractButton *>("sendButton");
    send->click();
    EXPECT_TRUE(sent.isEmpty());

    QTest::keyClicks(field(), QStringLiteral("Why?"));
    state.setIsLoading(true);
    send->click();
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(field()->text(), QStringLiteral("Why?"));

    state.setIsLoading(false);
    send->click();
    EXPECT_EQ(sent, QStringList { QStringLiteral("Why?") });
    EXPECT_TRUE(field()->text().isEmpty());

    // Sent exactly as typed, spaces and all.
    QTest::keyClicks(field(), QStringLiteral("   "));
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(sent.last(), QStringLiteral("   "));
}

TEST_F(ViewTest, ReturnInTheFieldSendsWhatWasTypedAndInsertsNothing)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("A"));
    auto *field = view.findChild<ActivatingTextField *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Ask a follow-up question..."));

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty()) << "an empty field sends nothing";

    QTest::keyClicks(field, QStringLiteral("Whyy"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->text(), QStringLiteral("Why"));
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(sent, QStringList { QStringLiteral("Why") });
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(ViewTest, SendButtonFollowsTheTypedText)
{
    state.addMessage(QStringLiteral("assistant"), QStringLiteral("A"));
    auto *send = view.findChild<QAbstractButton *>("sendButton");
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClicks(view.findChild<ActivatingTextField *>(), QStringLiteral("Q"));
    EXPECT_TRUE(send->isEnabled());
    send->click();
    EXPECT_EQ(sent, QStringList { QStringLiteral("Q") });
    EXPECT_FALSE(send->isEnabled());
}

// Whether the bottom anchor lies inside the visible part of the conversation.
bool anchorInView(ExplanationPopupView &view)
{
    auto *area = view.findChild<QScrollArea *>();
    auto *anchor = view.findChild<QWidget *>("bottomAnchor");
    const QPoint top = anchor->mapTo(area->viewport(), QPoint(0, 0));
    return top.y() >= 0 && top.y() + anchor->height() <= area->viewport()->height();
}

TEST_F(ViewTest, FollowsTheStreamingAnswerUnlessTheUserScrolledUp)
{
    constexpr std::chrono::milliseconds delay(10);
    constexpr std::chrono::milliseconds duration(20);
    view.findChild<ConversationView *>()->setScrollTiming(delay, duration);
    view.resize(QSize(400, 300).grownBy(ExplanationPopupView::shadowMargins()));
    view.show();
    QScrollBar *bar = view.findChild<QScrollArea *>()->verticalScrollBar();
    const auto followed = [&] { return QTest::qWaitFor([&] { return anchorInView(view); }, 5000); };
    QString answer;
    state.setIsLoading(true);
    state.addMessage(QStringLiteral("assistant"), answer);
    const auto stream = [&](int paragraphs) {
        for (int i = 0; i < paragraphs; ++i) {
            answer += QStringLiteral("A paragraph of the answer that takes a line or two.\n\n");
            state.updateMessageContent(0, answer);
            QTest::qWait(20);
        }
    };
    stream(15);
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(followed());

    // The user scrolls up to read: the view stays where they left it, also through the
    // delayed scroll at the answer's end.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    stream(5);
    state.setIsLoading(false);
    QTest::qWait(int(10 * (delay + duration).count()));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(anchorInView(view));

    // Back at the bottom, it follows again.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    stream(5);
    EXPECT_TRUE(followed());

    // A new question always brings the view down to it.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    state.addMessage(QStringLiteral("user"), QStringLiteral("And then?"));
    EXPECT_TRUE(followed());
}

// Over black, as the offscreen screen keeps a translucent window.
QImage overBlack(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

// What the window shows after streaming, painted piece by piece (only what changed, the rest
// kept or scrolled on screen), against the whole view painted afresh.
QImage onScreen(QWidget &window)
{
    return overBlack(window.screen()->grabWindow(window.winId()).toImage());
}

QImage paintedAfresh(QWidget &window)
{
    return overBlack(window.grab().toImage());
}

// Long paragraphs that wrap many times, a word whose style closes a few pieces later, a
// paragraph right to left, a list and code, as answers stream them.
const QString streamedAnswer = QStringLiteral(
    "The function reads the **input file** line by line and keeps a running *total* of the "
    "values it finds, so memory stays `O(1)` however long the file is, and it never holds more "
    "than one line at a time; a **very long bold stretch that spans more than one line of the "
    "popup before it closes** comes next, and then the paragraph goes on for a while longer so "
    "that it wraps onto several more lines.\n\n"
    "\u05d4\u05e4\u05d5\u05e0\u05e7\u05e6\u05d9\u05d4 \u05e7\u05d5\u05e8\u05d0\u05ea "
    "\u05d0\u05ea \u05d4\u05e7\u05d5\u05d1\u05e5 input \u05e9\u05d5\u05e8\u05d4 "
    "\u05d0\u05d7\u05e8 \u05e9\u05d5\u05e8\u05d4 \u05d5\u05e1\u05d5\u05db\u05de\u05ea "
    "\u05d0\u05ea \u05d4\u05e2\u05e8\u05db\u05d9\u05dd \u05e9\u05d4\u05d9\u05d0 "
    "\u05de\u05d5\u05e6\u05d0\u05ea \u05d1\u05db\u05dc \u05e9\u05d5\u05e8\u05d4 "
    "\u05d5\u05e9\u05d5\u05e8\u05d4.\n\n"
    "- An item that is long enough to wrap inside the list, with `code` and **bold** words in it "
    "and a few more words after them.\n"
    "- A second item.\n\n"
    "```\nfor line in f:\n    total += value(line)\n```\n\n"
    "In short, the code is a **streaming sum**: it works on files of any size, and the only "
    "thing to watch is the format of the third column, which must always hold a number.");

class StreamedScreenTest : public testing::TestWithParam<ExplanationPopupView::Backdrop>
{
};

TEST_P(StreamedScreenTest, ShowsWhatTheWholeViewPaintedAfreshShows)
{
    PopupState state;
    ExplanationPopupView view(
        state, [] {}, [](const QString &) {}, GetParam());
    view.findChild<ConversationView *>()->setScrollTiming(std::chrono::milliseconds(0),
                                                          std::chrono::milliseconds(0));
    view.resize(QSize(400, 300).grownBy(view.cardMargins()));
    view.show();
    state.setOriginalText(QStringLiteral("Explain this"));
    state.setIsLoading(true);
    state.addMessage(QStringLiteral("assistant"), QString());
    const auto settle = [&] {
        for (MarkdownTextView *answer : view.findChildren<MarkdownTextView *>())
            answer->renderPendingMarkdown();
        for (int round = 0; round < 6; ++round)
            QCoreApplication::processEvents();
    };
    for (qsizetype end = 3; end < streamedAnswer.size() + 3; end += 3) {
        state.updateMessageContent(0, streamedAnswer.left(end));
        settle();
        if (end % 150 < 3) {
            ASSERT_EQ(onScreen(view), paintedAfresh(view)) << "after " << end << " characters";
        }
        // Once, part way, the popup is made narrower: every line wraps anew.
        if (end == 300) {
            view.resize(QSize(340, 300).grownBy(view.cardMargins()));
            settle();
        }
    }
    state.setIsLoading(false);
    settle();
    EXPECT_EQ(onScreen(view), paintedAfresh(view));
}

INSTANTIATE_TEST_SUITE_P(Backdrops, StreamedScreenTest,
                         testing::Values(ExplanationPopupView::Backdrop::composited,
                                         ExplanationPopupView::Backdrop::opaque));

TEST_F(ViewTest, CloseButtonCallsOnDismiss)
{
    view.findChild<QAbstractButton *>("closeButton")->click();
    EXPECT_EQ(dismissals, 1);
}

} // namespace
