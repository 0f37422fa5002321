#include "app/SelectionReplacer.h"
#include "models/ReplacementError.h"
#include "platform/PlatformServices.h"
#include "platform/WindowActivation.h"
#include "services/ClipboardManager.h"
#include "support/FakeEventMonitors.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupState.h"
#include "views/popup/PopupText.h"
#include "views/popup/ReplaceSelectionButton.h"

#include "platform/QtPointerPosition.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString assistant = QStringLiteral("assistant");

QList<ConversationMessage> answered(const QString &answer)
{
    return { ConversationMessage(assistant, answer) };
}

// The latest answer as received, its outer white space that of the selection.
TEST(ReplacementText, IsTheLatestAnswerInTheSelectionsWhiteSpace)
{
    struct Case
    {
        QList<ConversationMessage> conversation;
        QString selection;
        QString expected;
    };
    const Case cases[] = {
        { answered(QStringLiteral("\n**Fixed** text\n\n")), QStringLiteral("fixd text"),
          QStringLiteral("**Fixed** text") },
        { answered(QStringLiteral("Whole line")), QStringLiteral("whole lien\n"),
          QStringLiteral("Whole line\n") },
        { answered(QStringLiteral(" two\nlines ")), QStringLiteral("  indented\t"),
          QStringLiteral("  two\nlines\t") },
        { answered(QStringLiteral("answer")), QStringLiteral("   "), QStringLiteral("   answer") },
        { answered(QStringLiteral(" \n ")), QStringLiteral("text"), QString() },
        { {}, QStringLiteral("text"), QString() },
        { { ConversationMessage(assistant, QStringLiteral("first")),
            ConversationMessage(QStringLiteral("user"), QStringLiteral("shorter?")),
            ConversationMessage(assistant, QStringLiteral("second")) },
          QStringLiteral("text"),
          QStringLiteral("second") },
        // A follow-up still unanswered: the conversation ends with the question.
        { { ConversationMessage(assistant, QStringLiteral("first")),
            ConversationMessage(QStringLiteral("user"), QStringLiteral("shorter?")) },
          QStringLiteral("text"),
          QString() },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(qPrintable(testCase.selection + QLatin1Char('|') + testCase.expected));
        EXPECT_EQ(replacementText(testCase.conversation, testCase.selection), testCase.expected);
        // The button asks without building the text, for every chunk of a streamed answer.
        EXPECT_EQ(hasReplacement(testCase.conversation), !testCase.expected.isEmpty());
    }
}

TEST(ReplaceSelectionButton, IsOfferedForACompleteAnswerOnlyAndSaysWhyNot)
{
    PopupState state;
    ReplaceSelectionButton button(state);
    EXPECT_EQ(button.text(), QStringLiteral("Replace Selection"));
    EXPECT_FALSE(button.isEnabled()) << "no answer yet";

    state.setOriginalText(QStringLiteral("fixd"));
    state.setIsLoading(true);
    state.setConversationHistory(answered(QStringLiteral("Fix")));
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Available once the answer is complete"));

    state.setIsLoading(false);
    EXPECT_TRUE(button.isEnabled());

    state.setNote(QStringLiteral("The answer reached the length limit."));
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(button.toolTip().endsWith(QStringLiteral("The answer reached the length limit.")));
    state.setNote(std::nullopt);

    state.setIsReplacing(true);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("Replacing..."));
    state.setIsReplacing(false);

    const QString reason = ReplacementError::screenRegion().errorDescription();
    state.setReplaceUnavailableReason(reason);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.toolTip(), reason);
    EXPECT_EQ(button.accessibleDescription(), reason);
    state.setReplaceUnavailableReason({});
    EXPECT_TRUE(button.isEnabled());
}

// Where nothing can be typed into other windows (here the null backend, a Wayland desktop
// without a virtual keyboard alike), and for a screen region, the popup says why; an action
// that replaces by itself shows the reason as the popup's error.
class SelectionReplacerTest : public testing::Test
{
protected:
    SelectionReplacerTest()
    {
        qputenv("BRIMLARK_PLATFORM", "null");
        m_platform = PlatformServices::create();
        m_clipboard = std::make_unique<ClipboardManager>(
            m_platform->inputAccess(), m_platform->systemClipboard(),
            m_platform->syntheticKeyboard(), m_platform->frontApplication());
        m_popup = std::make_unique<ExplanationPopupController>(m_monitors, m_pointer);
        m_replacer = std::make_unique<SelectionReplacer>(*m_clipboard,
                                                         m_platform->windowActivation(), *m_popup);
    }

    PopupState &state() { return m_popup->popupState(); }

    void answer(const QString &text)
    {
        state().setOriginalText(QStringLiteral("selected"));
        state().setConversationHistory(answered(text));
        m_replacer->onAnswerEnded();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<ClipboardManager> m_clipboard;
    FakeEventMonitors m_monitors;
    QtPointerPosition m_pointer;
    std::unique_ptr<ExplanationPopupController> m_popup;
    std::unique_ptr<SelectionReplacer> m_replacer;
};

TEST_F(SelectionReplacerTest, ADesktopThatTakesNoKeysIsNamed)
{
    const QString reason = m_platform->windowActivation().unavailableReason();
    ASSERT_FALSE(reason.isEmpty());
    CustomAction action = CustomAction::defaultTranslate;
    m_replacer->beginRun(action);
    EXPECT_EQ(state().replaceUnavailableReason(), reason);
    answer(QStringLiteral("answer"));
    EXPECT_EQ(state().error(), std::nullopt) << "without the option nothing is tried";

    action.replacesSelection = true;
    m_replacer->beginRun(action);
    answer(QStringLiteral("answer"));
    EXPECT_EQ(state().error(), reason);
}

TEST_F(SelectionReplacerTest, AScreenRegionHasNoSelection)
{
    CustomAction action = CustomAction::defaultExplainScreen;
    action.replacesSelection = true; // as a hand-edited settings file may have it
    m_replacer->beginRun(action);
    const QString reason = ReplacementError::screenRegion().errorDescription();
    EXPECT_EQ(state().replaceUnavailableReason(), reason) << "before the desktop's own reason";
    answer(QStringLiteral("answer"));
    EXPECT_EQ(state().error(), reason);
}

} // namespace
