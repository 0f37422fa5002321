#include "support/DarkPalette.h"

#include "views/markdown/MarkdownTextView.h"
#include "views/markdown/NumberedListView.h"
#include "views/markdown/QuoteBlockView.h"
#include "views/markdown/StyledTextLabel.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/ConversationView.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupState.h"
#include "views/popup/UserMessageBubble.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char *markdownAnswer = R"(## What it does

The function **parses** the input and returns a *sorted* list:

- reads each line
- splits it on commas
- drops empty fields

1. Open the file
2. Call `parse()`

```python
def parse(text):
    return sorted(text.split(","))
```

| Input | Output |
|-------|--------|
| b,a   | a, b   |
| c     | c      |
)";

// What a person would see over a desktop: the popup's own pixels (translucent card, outline,
// shadow) composited over a neutral background.
QImage overDesktop(const QImage &popup)
{
    QImage desktop(popup.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&desktop);
    QLinearGradient gradient(0, 0, desktop.width(), desktop.height());
    gradient.setColorAt(0, QColor(120, 150, 190));
    gradient.setColorAt(1, QColor(200, 170, 200));
    painter.fillRect(desktop.rect(), gradient);
    painter.drawImage(0, 0, popup);
    painter.end();
    return desktop;
}

QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The colour most pixels of `area` have: the background there.
QRgb dominantColor(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb dominant = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            dominant = it.key();
        }
    }
    return dominant;
}

bool isInk(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
        + std::abs(qBlue(pixel) - qBlue(background))
        > 90;
}

// The bounds of what is drawn in `area` over `background`.
QRect inkBounds(const QImage &image, const QRect &area, QRgb background)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixel(x, y), background))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The grey level of the lightest pixel drawn in `area` over `background`.
int lightestInk(const QImage &image, const QRect &area, QRgb background)
{
    int lightest = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isInk(pixel, background))
                lightest = std::max(lightest, qGray(pixel));
        }
    }
    return lightest;
}

// The grey level of the darkest pixel drawn in `area` over `background`.
int darkestInk(const QImage &image, const QRect &area, QRgb background)
{
    int darkest = 256;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isInk(pixel, background))
                darkest = std::min(darkest, qGray(pixel));
        }
    }
    return darkest;
}

class ScreenshotTest : public testing::Test
{
protected:
    void SetUp() override { makeView(); }

    void makeView()
    {
        view = std::make_unique<ExplanationPopupView>(
            state, [] {}, [](const QString &) {});
        view->findChild<ConversationView *>()->setScrollTiming(std::chrono::milliseconds(0),
                                                               std::chrono::milliseconds(0));
        view->resize(QSize(400, 300).grownBy(ExplanationPopupView::shadowMargins()));
        view->show();
    }

    // Does now what the view would do on its own within its next frames (the rendering of a
    // text waiting for its frame, the posted layouts and the scroll down, instant here), saves
    // what a person would see under `name` and returns the popup's own pixels, alpha included.
    QImage capture(const QString &name)
    {
        for (MarkdownTextView *answer : view->findChildren<MarkdownTextView *>())
            answer->renderPendingMarkdown();
        for (int round = 0; round < 5; ++round)
            QCoreApplication::sendPostedEvents();
        const QImage pixels = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(pixels.size(), view->size());
        const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
        EXPECT_FALSE(folder.isEmpty());
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(overDesktop(pixels).save(path)) << path.toStdString();
        return pixels;
    }

    QRect card() const { return view->rect().marginsRemoved(view->cardMargins()); }
    QScrollArea *conversation() const { return view->findChild<QScrollArea *>("conversation"); }
    QRect viewport() const { return rectIn(conversation()->viewport(), view.get()); }
    QRect rectOf(const char *name) const
    {
        const QWidget *child = view->findChild<QWidget *>(QLatin1String(name));
        return child && child->isVisible() ? rectIn(child, view.get()) : QRect();
    }

    void showConversation()
    {
        state.setOriginalText(QStringLiteral("ephemeral"));
        state.addMessage(QStringLiteral("assistant"),
                         QStringLiteral("**Ephemeral** means lasting a very short time."));
        state.addMessage(QStringLiteral("user"), QStringLiteral("Can you use it in a sentence?"));
    }

    PopupState state;
    std::unique_ptr<ExplanationPopupView> view;
};

TEST_F(ScreenshotTest, LoadingShowsARoundedCardWithItsShadowAndTheCentredSpinner)
{
    state.setContent({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
    const QImage image = capture(QStringLiteral("popup-loading"));

    // The desktop shows through the rounded corners (only the faint shadow is there); just
    // inside them and along the straight edges the card is nearly opaque.
    const QRect c = card();
    const int inset = int(ExplanationPopupView::cornerRadius);
    for (const QPoint corner : { c.topLeft(), c.topRight(), c.bottomLeft(), c.bottomRight() })
        EXPECT_LT(qAlpha(image.pixel(corner)), 60) << corner.x() << "," << corner.y();
    EXPECT_GT(qAlpha(image.pixel(c.topLeft() + QPoint(inset, inset))), 230);
    EXPECT_GT(qAlpha(image.pixel(c.left() + 2, c.center().y())), 230);

    // The shadow falls below the card and fades out towards the window's edge.
    const int x = c.center().x();
    const int below = qAlpha(image.pixel(x, c.bottom() + 4));
    EXPECT_GT(below, qAlpha(image.pixel(x, c.top() - 4)));
    EXPECT_GT(below, qAlpha(image.pixel(x, image.height() - 1)));
    EXPECT_GT(below, 0);

    // The spinner and its text are drawn, centred across the card.
    const QRgb background = dominantColor(image, viewport());
    const QRect ink = inkBounds(image, rectOf("loadingRow"), background);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), c.center().x(), 8);
    EXPECT_GT(ink.width(), 100) << "the spinner and \"Getting explanation...\"";
}

TEST_F(ScreenshotTest, AMarkdownAnswerFitsTheCardsWidthAndScrollsFromEndToTop)
{
    state.setOriginalText(QStringLiteral(
        "def parse(text): return sorted(text.split(',')) — what does this function do, and why "
        "would anyone sort the fields of a comma-separated line like this?"));
    state.setExplanation(QString::fromUtf8(markdownAnswer));
    state.addMessage(QStringLiteral("assistant"), QString::fromUtf8(markdownAnswer));
    const QImage end = capture(QStringLiteral("popup-answer"));

    // It opens at its end, the table whole at the bottom; every block (code, table) fits the
    // width, so nothing scrolls sideways or runs under the scroll bar.
    QScrollBar *bar = conversation()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto *answer = view->findChild<MarkdownTextView *>();
    ASSERT_NE(answer, nullptr);
    const QRect table = rectIn(answer->blockView(answer->blockViewCount() - 1), view.get());
    EXPECT_TRUE(viewport().contains(table));
    EXPECT_EQ(conversation()->horizontalScrollBar()->maximum(), 0);
    for (int index = 0; index < answer->blockViewCount(); ++index) {
        const QRect block = rectIn(answer->blockView(index), conversation()->viewport());
        EXPECT_LE(block.right(), conversation()->viewport()->width() - 1) << "block " << index;
    }

    // Scrolled to the top, the heading is the first thing in view.
    bar->setValue(0);
    const QImage top = capture(QStringLiteral("popup-answer-top"));
    const QRect heading = rectIn(answer->blockView(0), view.get()) & viewport();
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_LE(heading.top() - viewport().top(), 24);
    EXPECT_FALSE(inkBounds(top, heading, dominantColor(top, viewport())).isEmpty());
    EXPECT_NE(top.copy(viewport()), end.copy(viewport()));
}

TEST_F(ScreenshotTest, QuotesAndNestedItemsAreSetInFromWhatSurroundsThem)
{
    state.setOriginalText(QStringLiteral("How do I install it?"));
    state.addMessage(QStringLiteral("assistant"),
                     QStringLiteral("1. Install it\n"
                                    "   - with `apt`\n"
                                    "   - or from source\n"
                                    "2. Run it\n"
                                    "\n"
                                    "> **Note:** it needs *root*.\n"
                                    "> > Or sudo.\n"
                                    "\n"
                                    "Done."));
    const QImage image = capture(QStringLiteral("popup-quote-nested-list"));
    const QRgb background = dominantColor(image, viewport());

    // The nested items' ink starts where the text of their step does, right of its number.
    const auto *list = view->findChild<NumberedListView *>();
    ASSERT_NE(list, nullptr);
    const QRect step =
        inkBounds(image, rectIn(list->markerLabel(0)->parentWidget(), view.get()), background);
    const QRect detail =
        inkBounds(image, rectIn(list->markerLabel(1)->parentWidget(), view.get()), background);
    ASSERT_FALSE(step.isEmpty() || detail.isEmpty());
    EXPECT_GE(detail.left(), step.left() + NumberedListView::numberColumnWidth / 2);
    EXPECT_LE(detail.left(), rectIn(list->itemLabel(0), view.get()).left() + 2);

    // The quote: a bar, a gap, then text lighter than the answer's own.
    const auto *quote = view->findChild<QuoteBlockView *>();
    ASSERT_NE(quote, nullptr);
    const QRect area = rectIn(quote, view.get());
    const int inset = QuoteBlockView::barWidth + QuoteBlockView::barSpacing;
    EXPECT_FALSE(inkBounds(image, area.adjusted(0, 0, QuoteBlockView::barWidth - area.width(), 0),
                           background)
                     .isEmpty());
    EXPECT_TRUE(inkBounds(image,
                          area.adjusted(QuoteBlockView::barWidth + 1, 0, inset - area.width(), 0),
                          background)
                    .isEmpty());
    const QRect quoteText = area.adjusted(inset, 0, 0, 0);
    const auto *answer = view->findChild<MarkdownTextView *>();
    const auto *done =
        dynamic_cast<StyledTextLabel *>(answer->blockView(answer->blockViewCount() - 1));
    ASSERT_TRUE(done && done->text() == u"Done.");
    EXPECT_GT(darkestInk(image, quoteText, background),
              darkestInk(image, rectIn(done, view.get()), background) + 40);
}

TEST_F(ScreenshotTest, AFollowUpConversationKeepsEveryControlWholeDownToTheSmallestSize)
{
    showConversation();
    state.addMessage(QStringLiteral("assistant"),
                     QStringLiteral("Sure: *The beauty of the sunset was ephemeral.*"));
    QTest::keyClicks(view->findChild<ActivatingTextField *>(), QStringLiteral("And its opposite?"));

    for (const bool smallest : { false, true }) {
        SCOPED_TRACE(smallest ? "smallest" : "initial size");
        if (smallest)
            view->resize(view->minimumSize());
        const QImage image = capture(smallest ? QStringLiteral("popup-follow-up-smallest")
                                              : QStringLiteral("popup-follow-up"));
        const QRect inside = card().adjusted(1, 1, -1, -1);
        QList<QRect> controls;
        for (const char *name :
             { "header", "closeButton", "followUpField", "sendButton", "copyButton" }) {
            const QRect control = rectOf(name);
            EXPECT_TRUE(inside.contains(control)) << name;
            controls.append(control);
        }
        EXPECT_FALSE(controls[2].intersects(controls[3])) << "field and send button";
        // None is squeezed below the height its text and frame need (or its fixed one).
        for (const char *name : { "closeButton", "followUpField", "sendButton", "copyButton" }) {
            const QWidget *control = view->findChild<QWidget *>(QLatin1String(name));
            const int needed = std::min(control->sizeHint().height(), control->maximumHeight());
            EXPECT_GE(control->height(), needed) << name;
        }
        auto *copy = view->findChild<QAbstractButton *>("copyButton");
        EXPECT_GE(copy->width(), copy->sizeHint().width()) << "\"Copy Result\" is not cut";
        // The typed question shows in the field.
        const QRect field = controls[2];
        EXPECT_FALSE(inkBounds(image, field, dominantColor(image, field)).isEmpty());

        // The conversation keeps room to read, follows its latest answer and nothing in it
        // is wider than the card.
        EXPECT_GE(viewport().height(), 3 * view->fontMetrics().lineSpacing());
        const QList<MarkdownTextView *> answers = view->findChildren<MarkdownTextView *>();
        ASSERT_EQ(answers.size(), 2);
        EXPECT_TRUE(viewport().contains(rectIn(answers.last(), view.get()).bottomLeft()));
        const auto *bubble = view->findChild<UserMessageBubble *>();
        ASSERT_NE(bubble, nullptr);
        EXPECT_LE(rectIn(bubble, view.get()).right(), viewport().right());
    }
}

TEST_F(ScreenshotTest, AnErrorIsShownWholeWithItsWrappedLines)
{
    state.setError(QStringLiteral("API key not configured. Click the Brimlark icon in the system "
                                  "tray to set up your API key."));
    const QImage image = capture(QStringLiteral("popup-error"));

    const QRect row = rectOf("errorRow");
    EXPECT_TRUE(viewport().contains(row));
    auto *text = view->findChild<QWidget *>("errorText");
    ASSERT_NE(text, nullptr);
    // Two lines at this width, both with their full height.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(text->height(), 2 * text->fontMetrics().lineSpacing());
    const QRect ink = inkBounds(image, row, dominantColor(image, viewport()));
    EXPECT_GT(ink.height(), text->fontMetrics().lineSpacing()) << "the second line is drawn";
}

TEST_F(ScreenshotTest, InADarkAppearanceTextStandsOutFromTheDarkCard)
{
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    makeView();
    showConversation();
    state.setError(QStringLiteral("Network error: The request timed out."));
    const QImage image = capture(QStringLiteral("popup-follow-up-error-dark"));
    QApplication::setPalette(light);

    const QRgb background = dominantColor(image, viewport());
    EXPECT_LT(qGray(background), 80) << "the card follows the dark palette";
    const auto *answer = view->findChild<MarkdownTextView *>();
    const auto *bubble = view->findChild<UserMessageBubble *>();
    ASSERT_TRUE(answer && bubble);
    for (const QRect area : { rectIn(answer, view.get()), rectOf("errorText") }) {
        const int lightest = lightestInk(image, area, background);
        EXPECT_GT(lightest - qGray(background), 120) << area.x() << "," << area.y();
    }
    // The question's bubble is set off from the card, and its text from the bubble.
    // The row is as wide as the conversation; the bubble fills its right part.
    QRect bubbleArea = rectIn(bubble, view.get());
    bubbleArea.setLeft(bubbleArea.left() + bubbleArea.width() * 3 / 5);
    const QRgb bubbleColor = dominantColor(image, bubbleArea);
    EXPECT_NE(bubbleColor, background);
    EXPECT_GT(lightestInk(image, bubbleArea, bubbleColor) - qGray(bubbleColor), 120);
}

} // namespace
