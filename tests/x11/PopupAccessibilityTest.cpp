#include "AccessibleTree.h"
#include "X11TestSupport.h"
#include "support/FakeEventMonitors.h"

#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QtCursorPosition : public PointerPosition
{
public:
    QPoint position() const override { return QCursor::pos(); }
};

const QString answer = QStringLiteral("# Ephemeral\n\n"
                                      "Lasting a **very** short time.\n\n"
                                      "- mayflies\n"
                                      "- soap bubbles\n\n"
                                      "```\nfade()\n```\n\n"
                                      "| word | span |\n|---|---|\n| brief | hours |\n");

class PopupAccessibilityTest : public testing::Test
{
protected:
    FakeEventMonitors monitors;
    QtCursorPosition pointer;
    ExplanationPopupController controller { monitors, pointer };

    void TearDown() override
    {
        controller.dismiss();
        QTest::qWait(100);
    }

    void showAnswer(const PopupContent &content)
    {
        controller.show(content);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return controller.panel() && controller.panel()->isVisible(); }, 5000));
        QTest::qWait(300);
    }
};

TEST_F(PopupAccessibilityTest, ScreenReaderFindsTheNamedControlsAndEveryBlockInReadingOrder)
{
    ASSERT_NO_FATAL_FAILURE(
        showAnswer({ .originalText = QStringLiteral("ephemeral"), .isLoading = true }));
    controller.updateContent(
        { .originalText = QStringLiteral("ephemeral"), .explanation = answer });
    QTest::qWait(300);
    X11Test::saveScreenshot(QStringLiteral("popup-accessible-answer"));

    const QList<AccessibleTree::Node> nodes = AccessibleTree::read();
    ASSERT_FALSE(nodes.isEmpty()) << "the AT-SPI reader found no tree of this process";
    const AccessibleTree::Node *window =
        AccessibleTree::find(nodes, QStringLiteral("frame"), QStringLiteral("Brimlark answer"));
    ASSERT_NE(window, nullptr) << "no window named for the answer in\n"
                               << AccessibleTree::describe(nodes);
    EXPECT_EQ(window->depth, 1);
    for (const auto &[role, name] : std::initializer_list<std::pair<const char *, const char *>> {
             { "push button", "Close" },
             { "push button", "Send" },
             { "push button", "Copy Result" },
             { "text", "Follow-up question" },
             { "filler", "Answer" },
             { "filler", "ephemeral" } }) {
        EXPECT_NE(AccessibleTree::find(nodes, QString::fromUtf8(role), QString::fromUtf8(name)),
                  nullptr)
            << "no " << role << " named \"" << name << "\" in\n"
            << AccessibleTree::describe(nodes);
    }

    // Every block, with its text as a name and through the text interface, in reading order.
    QStringList paragraphs;
    for (const AccessibleTree::Node &node : nodes) {
        if (node.role != QStringLiteral("paragraph"))
            continue;
        EXPECT_EQ(node.text, node.name) << node.name.toStdString();
        paragraphs.append(node.name);
    }
    EXPECT_EQ(
        paragraphs,
        QStringList({ QStringLiteral("Ephemeral"), QStringLiteral("Lasting a very short time."),
                      QStringLiteral("mayflies"), QStringLiteral("soap bubbles"),
                      QStringLiteral("fade()"), QStringLiteral("word"), QStringLiteral("span"),
                      QStringLiteral("brief"), QStringLiteral("hours") }));
}

TEST_F(PopupAccessibilityTest, ScreenReaderIsToldWhenTheAnswerIsComplete)
{
    QObject owner;
    QProcess *listener = AccessibleTree::startReader(
        { QStringLiteral("event"), QString::number(QCoreApplication::applicationPid()),
          QStringLiteral("object:property-change:accessible-name"), QStringLiteral("Answer") },
        &owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener->canReadLine(); }, 15000));
    ASSERT_EQ(listener->readLine().trimmed(), QByteArray("ready"));
    // Qt learns of the new listener through the registry's signal.
    QTest::qWait(500);

    ASSERT_NO_FATAL_FAILURE(
        showAnswer({ .originalText = QStringLiteral("ephemeral"), .isLoading = true }));
    controller.updateContent({ .originalText = QStringLiteral("ephemeral"),
                               .explanation = QStringLiteral("Short"),
                               .isLoading = true });
    QTest::qWait(300);
    EXPECT_TRUE(listener->readAllStandardOutput().isEmpty())
        << "the answer was announced complete while it still streamed";

    controller.updateContent({ .originalText = QStringLiteral("ephemeral"),
                               .explanation = QStringLiteral("Short-lived.") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener->state() == QProcess::NotRunning; }, 25000));
    EXPECT_EQ(listener->exitCode(), 0);
    EXPECT_EQ(listener->readAllStandardOutput().trimmed(), QByteArray("seen"));
}

} // namespace
