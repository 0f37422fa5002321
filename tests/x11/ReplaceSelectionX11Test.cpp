// "Replace Selection" in the popup of the whole program, in this process on a test display,
// against the HTTPS stand-in and a real gnome-keyring, with the front application in a process
// of its own holding both the selection and the user's clipboard.

#include "InProcessProgramTest.h"
#include "X11TestSupport.h"
#include "support/ChatStandIn.h"

#include "app/BrimlarkApp.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"
#include "views/popup/ReplaceSelectionButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

const QString apiKey = QStringLiteral("sk-test-replace");
const QString selection = QStringLiteral("Their going too the park tomorow.");
const QString corrected = QStringLiteral("They're going to the park tomorrow.");

QJsonObject streamOf(const QString &answer)
{
    QJsonArray steps { StandInScript::send(StandInScript::roleEvent()) };
    for (qsizetype at = 0; at < answer.size(); at += 6) {
        steps << StandInScript::send(StandInScript::contentEvent(answer.mid(at, 6)));
        steps << StandInScript::stall(0.02);
    }
    steps << StandInScript::send(StandInScript::doneEvent());
    return StandInScript::stream(steps);
}

class ReplaceSelectionX11Test : public InProcessProgramTest<>
{
protected:
    void start(const QByteArray &extraSettings = {})
    {
        prepare(apiKey,
                { QStringLiteral("--text"), selection, QStringLiteral("--select"),
                  QStringLiteral("--clipboard-html"), QStringLiteral("<i>the user's</i> clipboard"),
                  QStringLiteral("--clipboard-text"), QStringLiteral("the user's clipboard") },
                extraSettings);
        if (HasFatalFailure())
            return;
        m_before = X11Test::clipboardTargets();
        ASSERT_TRUE(m_before.contains(QStringLiteral("text/html")));
        launch();
    }

    PopupState &state() { return m_app->explanationPopupController().popupState(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }

    ReplaceSelectionButton *replaceButton()
    {
        return panel() ? panel()->findChild<ReplaceSelectionButton *>() : nullptr;
    }

    void pressHotkey(const QString &keys)
    {
        X11Test::moveMouse({ 420, 320 });
        xdotool({ QStringLiteral("key"), keys });
    }

    bool waitForAnswer(const QString &expected)
    {
        return waitUntil([&] { return !state().isLoading() && state().explanation() == expected; },
                         10000);
    }

    void expectClipboardAsBefore()
    {
        const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
        EXPECT_EQ(after.keys(), m_before.keys());
        EXPECT_EQ(after, m_before);
    }

    QMap<QString, QByteArray> m_before;
};

TEST_F(ReplaceSelectionX11Test, TheButtonPastesTheAnswerOverTheSelectionAndClosesThePopup)
{
    start();
    m_standIn.enqueue(streamOf(QStringLiteral("\n") + corrected + QStringLiteral("\n")));
    pressHotkey(QStringLiteral("alt+shift+e"));
    ASSERT_TRUE(waitForAnswer(QStringLiteral("\n") + corrected + QStringLiteral("\n")));
    ASSERT_NE(replaceButton(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return replaceButton()->isEnabled(); }))
        << qPrintable(replaceButton()->toolTip());
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("replace-popup-offered"));

    X11Test::clickWidget(replaceButton());
    EXPECT_TRUE(waitUntil([&] { return m_front->text() == corrected; }))
        << qPrintable(m_front->text());
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; })) << "the popup closes when done";
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("replace-popup-replaced"));
    EXPECT_TRUE(X11Test::focusedWindowClass().contains(QStringLiteral("brimlark_front_app")));
    expectClipboardAsBefore();
}

// An action with the option set: one key press, and the corrected text stands where the
// selection was.
TEST_F(ReplaceSelectionX11Test, AnActionThatReplacesTheSelectionNeedsOneKeyPress)
{
    // Alt+Shift+G (key code 5).
    start("hasInitializedDefaultActions = true\nhasUpdatedDefaultPrompts_v1.4 = true\n"
          "customActions = [{\"id\":\"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\",\"name\":\"Fix "
          "Grammar\",\"hotkey\":{\"keyCode\":5,\"modifiers\":655360},\"prompt\":\"Fix the "
          "grammar, answer with the text only: {text}\",\"inputType\":\"Text Selection\","
          "\"isDefault\":false,\"replacesSelection\":true}]\n");
    if (HasFatalFailure())
        return;
    m_standIn.enqueue(streamOf(corrected));
    pressHotkey(QStringLiteral("alt+shift+g"));
    EXPECT_TRUE(waitUntil([&] { return m_front->text() == corrected; }, 15000))
        << qPrintable(m_front->text());
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
    expectClipboardAsBefore();
    const QJsonArray requests = m_standIn.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0]
                    .toObject()
                    .value(QStringLiteral("body"))
                    .toString()
                    .contains(QStringLiteral("answer with the text only: ") + selection));
}

TEST_F(ReplaceSelectionX11Test, AClosedWindowIsNamedAndThePopupStays)
{
    start();
    m_standIn.enqueue(streamOf(corrected));
    pressHotkey(QStringLiteral("alt+shift+e"));
    ASSERT_TRUE(waitForAnswer(corrected));
    // The front application goes; the user's clipboard, put back after the copy, stays.
    m_front.reset();
    ASSERT_NE(replaceButton(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return replaceButton()->isEnabled(); }));
    X11Test::clickWidget(replaceButton());
    EXPECT_TRUE(waitUntil([&] {
        return state().error().value_or(QString()).contains(QStringLiteral("has been closed"));
    })) << qPrintable(state().error().value_or(QStringLiteral("none")));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("replace-window-closed"));
    EXPECT_NE(panel(), nullptr);
    EXPECT_TRUE(replaceButton()->isEnabled()) << "it may be tried again";
    expectClipboardAsBefore();
}

} // namespace
