#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupState.h"

#include <QApplication>
#include <QDir>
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

// Renders the popup as a person would see it over a desktop: the translucent card, its
// outline and its shadow composited over a neutral background.
QImage renderOverDesktop(ExplanationPopupView &view)
{
    const QImage popup = view.grab().toImage();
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

class ScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<ExplanationPopupView>(
            state, [] {}, [](const QString &) {});
        view->resize(QSize(400, 300).grownBy(ExplanationPopupView::shadowMargins()));
        view->show();
    }

    void save(const QString &name)
    {
        QTest::qWait(350); // delayed scrolls and their animation
        const QString folder = qEnvironmentVariable("BRIMLARK_TEST_ARTIFACTS");
        ASSERT_FALSE(folder.isEmpty());
        QDir().mkpath(folder);
        const QImage image = renderOverDesktop(*view);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    PopupState state;
    std::unique_ptr<ExplanationPopupView> view;
};

TEST_F(ScreenshotTest, Loading)
{
    state.setOriginalText(QStringLiteral("Getting text..."));
    state.setIsLoading(true);
    save(QStringLiteral("popup-loading"));
}

TEST_F(ScreenshotTest, MarkdownAnswer)
{
    state.setOriginalText(QStringLiteral(
        "def parse(text): return sorted(text.split(',')) — what does this function do, and why "
        "would anyone sort the fields of a comma-separated line like this?"));
    state.setExplanation(QString::fromUtf8(markdownAnswer));
    state.addMessage(QStringLiteral("assistant"), QString::fromUtf8(markdownAnswer));
    state.setIsLoading(false);
    save(QStringLiteral("popup-answer"));
    // Scrolled to the top as well, to see the heading.
    view->findChild<QScrollArea *>()->verticalScrollBar()->setValue(0);
    save(QStringLiteral("popup-answer-top"));
}

TEST_F(ScreenshotTest, FollowUpConversation)
{
    state.setOriginalText(QStringLiteral("ephemeral"));
    state.addMessage(QStringLiteral("assistant"),
                     QStringLiteral("**Ephemeral** means lasting a very short time."));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Can you use it in a sentence?"));
    state.addMessage(QStringLiteral("assistant"),
                     QStringLiteral("Sure: *The beauty of the sunset was ephemeral.*"));
    view->setFollowUpText(QStringLiteral("And its opposite?"));
    save(QStringLiteral("popup-follow-up"));
    // At the smallest size the panel allows.
    view->resize(view->minimumSize());
    save(QStringLiteral("popup-follow-up-smallest"));
}

TEST_F(ScreenshotTest, Error)
{
    state.setError(QStringLiteral("API key not configured. Click the Brimlark icon in the system "
                                  "tray to set up your API key."));
    save(QStringLiteral("popup-error"));
}

TEST_F(ScreenshotTest, FailedFollowUpInDarkAppearance)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
    dark.setColor(QPalette::Base, QColor(28, 28, 30));
    dark.setColor(QPalette::Text, QColor(235, 235, 240));
    dark.setColor(QPalette::Button, QColor(58, 58, 62));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 240));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    const QPalette light = QApplication::palette();
    QApplication::setPalette(dark);
    view = std::make_unique<ExplanationPopupView>(
        state, [] {}, [](const QString &) {});
    view->resize(QSize(400, 300).grownBy(ExplanationPopupView::shadowMargins()));
    view->show();

    state.setOriginalText(QStringLiteral("ephemeral"));
    state.addMessage(QStringLiteral("assistant"),
                     QStringLiteral("**Ephemeral** means lasting a very short time."));
    state.addMessage(QStringLiteral("user"), QStringLiteral("Can you use it in a sentence?"));
    state.setError(QStringLiteral("Network error: The request timed out."));
    save(QStringLiteral("popup-follow-up-error-dark"));
    QApplication::setPalette(light);
}

} // namespace
