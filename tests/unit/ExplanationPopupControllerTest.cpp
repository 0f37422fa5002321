#include "support/FakeEventMonitors.h"

#include "views/markdown/MarkdownTextView.h"
#include "views/popup/ActivatingTextField.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr std::chrono::milliseconds outsideClickDelay(50);
constexpr quint16 escape = 53;
constexpr quint16 keyA = 0;

// Runs posted work, including work posted by that work, and deletes closed panels.
void drainEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class ControllerTest : public testing::Test
{
protected:
    void showLoading(const QString &text = QStringLiteral("Getting text..."))
    {
        controller.show({ .originalText = text, .isLoading = true });
        drainEvents();
    }

    QList<QString> contents() const
    {
        QList<QString> result;
        for (const ConversationMessage &message : state().conversationHistory())
            result.append(message.role() + QLatin1Char(':') + message.content());
        return result;
    }

    PopupState &state() const { return controller.popupState(); }
    ActivatingTextField *followUpField() const
    {
        return controller.hostingView()->findChild<ActivatingTextField *>();
    }

    void TearDown() override
    {
        controller.dismiss();
        drainEvents();
    }

    FakeEventMonitors monitors;
    FakePointerPosition pointer;
    ExplanationPopupController controller { monitors, pointer };
};

TEST_F(ControllerTest, ShowOpensAFocusLessPanelBesideThePointer)
{
    // The offscreen screen is 800 × 800; the card goes 10 right of and 10 below the pointer.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    pointer.point = { 100, 100 };
    showLoading();

    PopupPanel *panel = controller.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(controller.hostingView(), nullptr);
    EXPECT_TRUE(panel->isVisible());
    const QMargins margins = ExplanationPopupView::shadowMargins();
    const QRect card = panel->geometry().marginsRemoved(margins);
    EXPECT_EQ(card, QRect(110, 111, 400, 300));
    EXPECT_EQ(panel->minimumSize(), QSize(300, 200).grownBy(margins));
    EXPECT_EQ(panel->maximumSize(), QSize(800, 600).grownBy(margins));

    EXPECT_FALSE(panel->allowsKeyStatus());
    const Qt::WindowFlags flags = panel->windowHandle()->flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(panel->isActiveWindow());

    EXPECT_EQ(state().originalText(), QStringLiteral("Getting text..."));
    EXPECT_TRUE(state().isLoading());
    EXPECT_EQ(monitors.globalCount(InputEventMask::keyDown), 1);
    EXPECT_EQ(monitors.localCount(InputEventMask::keyDown), 1);
    EXPECT_EQ(monitors.globalCount(InputEventMask::mouseDown), 0);
}

TEST_F(ControllerTest, NearTheBottomRightCornerThePanelFlipsAboveAndStaysOnScreen)
{
    pointer.point = { 700, 750 };
    showLoading();
    const QRect card =
        controller.panel()->geometry().marginsRemoved(ExplanationPopupView::shadowMargins());
    // x clamps to 800 - 400 - 10; the card's bottom edge is 20 above the pointer pixel's
    // lower edge.
    EXPECT_EQ(card.topLeft(), QPoint(390, 431));
    EXPECT_EQ(card.bottom() + 1, 731);
}

TEST_F(ControllerTest, SecondShowKeepsPanelPositionMonitorsAndTypedTextButEmptiesConversation)
{
    showLoading();
    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("answer") });
    drainEvents();
    PopupPanel *panel = controller.panel();
    panel->setGeometry(QRect(QPoint(40, 30), panel->size() + QSize(50, 20)));
    const QRect geometry = panel->geometry();
    QTest::keyClicks(followUpField(), QStringLiteral("half a question"));
    const int monitorCount = monitors.total();

    pointer.point = { 600, 500 };
    controller.show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
    drainEvents();

    EXPECT_EQ(controller.panel(), panel);
    EXPECT_EQ(panel->geometry(), geometry);
    EXPECT_EQ(followUpField()->text(), QStringLiteral("half a question"));
    EXPECT_EQ(monitors.total(), monitorCount);
    EXPECT_TRUE(state().conversationHistory().isEmpty());
    EXPECT_EQ(state().explanation(), std::nullopt);
    EXPECT_TRUE(state().isLoading());
}

// The hidden panels that wait for the next popup.
QList<PopupPanel *> preparedPanels()
{
    QList<PopupPanel *> panels;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *panel = qobject_cast<PopupPanel *>(window);
        if (panel && !panel->isVisible())
            panels << panel;
    }
    return panels;
}

QStringList renderedAnswers(const QWidget *view)
{
    QStringList answers;
    for (const MarkdownTextView *answer : view->findChildren<MarkdownTextView *>())
        answers << answer->markdown();
    return answers;
}

TEST_F(ControllerTest, APanelBuiltAheadShowsTheNewPopupAsAFreshOneWould)
{
    // The first popup's panel is built a moment after preparing began, hidden.
    controller.preparePanelsAhead(std::chrono::milliseconds(10));
    ASSERT_TRUE(preparedPanels().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return preparedPanels().size() == 1; }, 5000));
    const QPointer<PopupPanel> prepared = preparedPanels().first();

    pointer.point = { 100, 100 };
    showLoading();
    const QPointer<PopupPanel> first = controller.panel();
    ASSERT_EQ(first, prepared);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry().marginsRemoved(ExplanationPopupView::shadowMargins()),
              QRect(110, 111, 400, 300));
    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("old answer") });
    drainEvents();
    EXPECT_EQ(renderedAnswers(controller.hostingView()), QStringList { "old answer" });
    QTest::keyClicks(followUpField(), QStringLiteral("half a question"));

    // The next one is built once this popup has closed, while the state still holds its
    // answer: the hidden view leaves that answer unrendered.
    controller.dismiss();
    drainEvents();
    ASSERT_TRUE(QTest::qWaitFor([] { return preparedPanels().size() == 1; }, 5000));
    PopupPanel *next = preparedPanels().first();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(renderedAnswers(next).isEmpty());

    pointer.point = { 300, 200 };
    showLoading(QStringLiteral("Getting text..."));
    ASSERT_EQ(controller.panel(), next);
    ExplanationPopupView *view = controller.hostingView();
    EXPECT_TRUE(followUpField()->text().isEmpty());
    EXPECT_TRUE(view->findChild<QWidget *>(QStringLiteral("loadingRow"))->isVisible());
    EXPECT_TRUE(renderedAnswers(view).isEmpty());
    EXPECT_EQ(next->geometry().marginsRemoved(ExplanationPopupView::shadowMargins()),
              QRect(310, 211, 400, 300));

    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("new answer") });
    drainEvents();
    EXPECT_EQ(renderedAnswers(view), QStringList { "new answer" });
    EXPECT_FALSE(view->findChild<QWidget *>(QStringLiteral("loadingRow"))->isVisible());
}

TEST_F(ControllerTest, WorkItemsRunInPostingOrder)
{
    // Without a panel, show applies its values in its own work item ...
    controller.show({ .originalText = QStringLiteral("first"), .isLoading = true });
    controller.updateContent({ .originalText = QStringLiteral("second"), .isLoading = true });
    drainEvents();
    EXPECT_EQ(state().originalText(), QStringLiteral("second"));

    // ... with a panel, in a further item posted while it runs: later work runs first.
    controller.show({ .originalText = QStringLiteral("third"), .isLoading = true });
    controller.updateContent({ .originalText = QStringLiteral("fourth"), .isLoading = true });
    drainEvents();
    EXPECT_EQ(state().originalText(), QStringLiteral("third"));

    // Nothing runs before the event loop does.
    controller.updateContent({ .originalText = QStringLiteral("fifth"), .isLoading = true });
    EXPECT_EQ(state().originalText(), QStringLiteral("third"));
    drainEvents();
    EXPECT_EQ(state().originalText(), QStringLiteral("fifth"));
}

TEST_F(ControllerTest, CallsFromAnotherThreadAreAppliedOnTheMainThreadInOrder)
{
    std::thread worker([this] {
        controller.show({ .originalText = QStringLiteral("Getting text..."), .isLoading = true });
        for (int i = 1; i <= 50; ++i)
            controller.updateContent({ .originalText = QStringLiteral("text"),
                                       .explanation = QString(i, QLatin1Char('x')),
                                       .isLoading = true });
        controller.updateContent(
            { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("done") });
    });
    worker.join();
    drainEvents();
    EXPECT_EQ(contents(), QList<QString> { QStringLiteral("assistant:done") });
    EXPECT_FALSE(state().isLoading());
    ASSERT_NE(controller.panel(), nullptr);
}

TEST_F(ControllerTest, UpdateContentMirrorsTheFirstAnswerUntilFollowUpsAreAsked)
{
    showLoading();
    controller.updateContent({ .originalText = QStringLiteral("text"), .isLoading = true });
    drainEvents();
    EXPECT_TRUE(state().conversationHistory().isEmpty());

    controller.updateContent({ .originalText = QStringLiteral("text"),
                               .explanation = QStringLiteral("An"),
                               .isLoading = true });
    drainEvents();
    EXPECT_EQ(contents(), QList<QString> { QStringLiteral("assistant:An") });
    const QUuid firstId = state().conversationHistory().first().id();

    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("Answer") });
    drainEvents();
    EXPECT_EQ(contents(), QList<QString> { QStringLiteral("assistant:Answer") });
    EXPECT_EQ(state().conversationHistory().first().id(), firstId);

    // A failure without an explanation leaves the partial answer in place.
    controller.updateContent({ .error = QStringLiteral("Network error: x") });
    drainEvents();
    EXPECT_EQ(contents(), QList<QString> { QStringLiteral("assistant:Answer") });
    EXPECT_EQ(state().error(), QStringLiteral("Network error: x"));
    EXPECT_EQ(state().explanation(), std::nullopt);

    // After a follow-up the conversation belongs to it; only the explanation changes.
    state().addMessage(QStringLiteral("user"), QStringLiteral("Why?"));
    state().addMessage(QStringLiteral("assistant"), QStringLiteral("Because."));
    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("Late") });
    drainEvents();
    EXPECT_EQ(state().explanation(), QStringLiteral("Late"));
    EXPECT_EQ(contents(),
              (QList<QString> { QStringLiteral("assistant:Answer"), QStringLiteral("user:Why?"),
                                QStringLiteral("assistant:Because.") }));
}

TEST_F(ControllerTest, UpdateContentAfterDismissChangesStateButShowsNothing)
{
    showLoading();
    controller.dismiss();
    drainEvents();
    ASSERT_EQ(controller.panel(), nullptr);

    controller.updateContent(
        { .originalText = QStringLiteral("text"), .explanation = QStringLiteral("answer") });
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(state().originalText(), QStringLiteral("text"));
    EXPECT_EQ(contents(), QList<QString> { QStringLiteral("assistant:answer") });
}

TEST_F(ControllerTest, EscapeInAnotherApplicationDismisses)
{
    showLoading();
    monitors.fireGlobal(keyDown(keyA));
    drainEvents();
    ASSERT_NE(controller.panel(), nullptr);

    monitors.fireGlobal(keyDown(escape));
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(controller.hostingView(), nullptr);
    EXPECT_EQ(monitors.total(), 0);
    // Dismissal keeps the state for a later showing.
    EXPECT_EQ(state().originalText(), QStringLiteral("Getting text..."));
}

TEST_F(ControllerTest, EscapeInThisApplicationDismissesAndIsDroppedOtherKeysPass)
{
    showLoading();
    EXPECT_EQ(monitors.fireLocal(keyDown(keyA)), keyDown(keyA));
    drainEvents();
    ASSERT_NE(controller.panel(), nullptr);

    EXPECT_EQ(monitors.fireLocal(keyDown(escape)), std::nullopt);
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);
}

TEST_F(ControllerTest, OutsideClicksDismissOnlyFromAMomentAfterShowing)
{
    controller.setOutsideClickDelay(outsideClickDelay);
    pointer.point = { 100, 100 };
    showLoading();
    PopupPanel *panel = controller.panel();
    const QRect frame = panel->frameGeometry();

    // Timers run only in the event loop, which drainEvents does not enter.
    pointer.point = { 790, 590 };
    monitors.fireGlobal(leftMouseDown());
    drainEvents();
    EXPECT_EQ(controller.panel(), panel) << "a click right after showing must not dismiss";
    EXPECT_EQ(monitors.globalCount(InputEventMask::mouseDown), 0);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return monitors.globalCount(InputEventMask::mouseDown) == 1; }, 5000));

    // Inside, including the top-left pixel and the last pixel of the window, never dismisses.
    for (const QPoint inside : { frame.topLeft(), frame.bottomRight(), frame.center() }) {
        pointer.point = inside;
        monitors.fireGlobal(leftMouseDown());
        monitors.fireGlobal({ InputEventType::rightMouseDown, 0, 0 });
        drainEvents();
        ASSERT_EQ(controller.panel(), panel) << inside.x() << "," << inside.y();
    }

    pointer.point = frame.bottomRight() + QPoint(0, 1);
    monitors.fireGlobal({ InputEventType::rightMouseDown, 0, 0 });
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);
}

TEST_F(ControllerTest, ClickMonitorIsNotInstalledForAPanelAlreadyGone)
{
    controller.setOutsideClickDelay(outsideClickDelay);
    showLoading();
    controller.dismiss();
    drainEvents();
    // A new panel within the delay: only its own timer may install the monitor. Timers of one
    // length run in the order they were started: once this one has run, both panels' have.
    showLoading();
    bool waited = false;
    QTimer::singleShot(outsideClickDelay, &controller, [&waited] { waited = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return waited; }, 5000));
    EXPECT_EQ(monitors.globalCount(InputEventMask::mouseDown), 1);

    controller.dismiss();
    drainEvents();
    EXPECT_EQ(monitors.total(), 0);
}

TEST_F(ControllerTest, DismissWithoutPanelLeavesNoPanelState)
{
    controller.dismiss();
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);

    showLoading();
    controller.dismiss();
    controller.dismiss();
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);

    // And a new show after that builds a fresh panel with fresh local state.
    showLoading();
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(followUpField()->text().isEmpty());
    EXPECT_FALSE(controller.panel()->allowsKeyStatus());
}

TEST_F(ControllerTest, RefusedMonitorsLeaveTheOtherDismissalPathsWorking)
{
    monitors.refuseRegistrations = true;
    showLoading();
    ASSERT_NE(controller.panel(), nullptr);
    monitors.refuseRegistrations = false;
    monitors.fireGlobal(keyDown(escape));
    drainEvents();
    ASSERT_NE(controller.panel(), nullptr);

    // The close button still works.
    auto *close = controller.hostingView()->findChild<QAbstractButton *>("closeButton");
    ASSERT_NE(close, nullptr);
    close->click();
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
}

TEST_F(ControllerTest, CloseButtonDismisses)
{
    showLoading();
    auto *close = controller.hostingView()->findChild<QAbstractButton *>("closeButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close (Escape)"));
    close->click();
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);
}

TEST_F(ControllerTest, PanelClosedByTheWindowManagerCleansUp)
{
    showLoading();
    controller.panel()->close();
    drainEvents();
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_EQ(monitors.total(), 0);
}

} // namespace
