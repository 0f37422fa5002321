// The whole program in this process on a test display, against the HTTPS stand-in of the chat
// service and a real gnome-keyring, with a second process as the application the user works in.

#include "InProcessProgramTest.h"
#include "X11TestSupport.h"
#include "support/ChatStandIn.h"
#include "support/SecretServiceControl.h"
#include "support/SyncKeychain.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "models/CustomAction.h"
#include "services/keyring/KeychainManager.h"
#include "views/markdown/BulletListView.h"
#include "views/markdown/CodeBlockView.h"
#include "views/markdown/MarkdownTextView.h"
#include "views/markdown/TableGridView.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/popup/ExplanationPopupView.h"
#include "views/popup/PopupPanel.h"
#include "views/popup/PopupState.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using X11Test::clickWidget;
using X11Test::focusedWindowClass;
using X11Test::FrontApp;
using X11Test::moveMouse;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

const QString selectedText = QStringLiteral("The quick brown fox");
const QString apiKey = QStringLiteral("sk-test-end-to-end");

// An answer with a heading, a list, a code block and a table, streamed in small pieces.
const QString answer = QStringLiteral("# A sentence\n"
                                      "It uses **every** letter:\n"
                                      "- a pangram\n"
                                      "- used for `fonts`\n"
                                      "```python\n"
                                      "print(\"fox\")\n"
                                      "```\n"
                                      "| Word | Letters |\n"
                                      "|---|---|\n"
                                      "| quick | 5 |\n"
                                      "| brown | 5 |");

QJsonObject streamOf(const QStringList &pieces, double pause = 0.02)
{
    QJsonArray steps { StandInScript::send(StandInScript::roleEvent()) };
    for (const QString &piece : pieces) {
        steps << StandInScript::send(StandInScript::contentEvent(piece));
        steps << StandInScript::stall(pause);
    }
    steps << StandInScript::send(StandInScript::doneEvent());
    return StandInScript::stream(steps);
}

QStringList piecesOf(const QString &text, int size)
{
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += size)
        pieces << text.mid(at, size);
    return pieces;
}

QJsonObject message(const QString &role, const QString &content)
{
    return { { QStringLiteral("role"), role }, { QStringLiteral("content"), content } };
}

class EndToEndX11Test : public InProcessProgramTest<>
{
protected:
    void SetUp() override
    {
        prepare(apiKey,
                { QStringLiteral("--text"), selectedText, QStringLiteral("--select"),
                  QStringLiteral("--log-keys") });
        if (HasFatalFailure())
            return;
        launch();
    }

    PopupState &state() { return m_app->explanationPopupController().popupState(); }
    PopupPanel *panel() { return m_app->explanationPopupController().panel(); }

    void pressHotkey(QPoint pointer = { 400, 300 })
    {
        moveMouse(pointer);
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    }

    bool waitForAnswer(const QString &expected, int timeoutMs = 10000)
    {
        return waitUntil([&] { return !state().isLoading() && state().explanation() == expected; },
                         timeoutMs);
    }

    template<typename Widget> QList<Widget *> popupWidgets()
    {
        return panel() ? panel()->findChildren<Widget *>() : QList<Widget *> {};
    }

    QAbstractButton *buttonWithText(const QString &text)
    {
        for (QAbstractButton *button : popupWidgets<QAbstractButton>()) {
            if (button->isVisible() && button->text() == text)
                return button;
        }
        return nullptr;
    }
};

TEST_F(EndToEndX11Test, HotkeyStreamsTheRenderedAnswerBesideThePointer)
{
    m_standIn.enqueue(streamOf(piecesOf(answer, 7)));
    pressHotkey({ 400, 300 });

    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->isVisible(); }));
    // The card starts 10 points right of and below the pointer, and the front application
    // keeps the keyboard.
    EXPECT_TRUE(panel()->geometry().contains(QPoint(415, 315)));
    EXPECT_FALSE(panel()->geometry().contains(QPoint(400, 300)));
    EXPECT_TRUE(focusedWindowClass().contains(QStringLiteral("brimlark_front_app")))
        << qPrintable(focusedWindowClass());
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
    // It floats on every workspace.
    const QString windowState = QString::fromUtf8(
        X11Test::run(QStringLiteral("xprop"),
                     { QStringLiteral("-id"), QString::number(panel()->winId()),
                       QStringLiteral("_NET_WM_STATE"), QStringLiteral("_NET_WM_DESKTOP") }));
    EXPECT_TRUE(windowState.contains(QStringLiteral("_NET_WM_DESKTOP(CARDINAL) = 4294967295")))
        << qPrintable(windowState);
    EXPECT_TRUE(windowState.contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
        << qPrintable(windowState);

    ASSERT_TRUE(waitForAnswer(answer)) << qPrintable(state().explanation().value_or("none"));
    EXPECT_EQ(state().originalText(), selectedText);
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("e2e-answer"));

    const QJsonArray requests = m_standIn.requests();
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject headers = requests[0].toObject().value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("authorization")).toString(),
              QStringLiteral("Bearer ") + apiKey);
    const QString filledPrompt = QString(CustomAction::defaultExplainText.prompt)
                                     .replace(QStringLiteral("{text}"), selectedText);
    EXPECT_EQ(messagesOf(requests[0].toObject()),
              QJsonArray { message(QStringLiteral("user"), filledPrompt) });

    // Every kind of block of the answer is on screen.
    EXPECT_EQ(popupWidgets<MarkdownTextView>().size(), 1);
    EXPECT_EQ(popupWidgets<BulletListView>().size(), 1);
    EXPECT_EQ(popupWidgets<CodeBlockView>().size(), 1);
    EXPECT_EQ(popupWidgets<TableGridView>().size(), 1);

    QAbstractButton *copy = buttonWithText(QStringLiteral("Copy Result"));
    ASSERT_NE(copy, nullptr);
    clickWidget(copy);
    EXPECT_TRUE(waitUntil([&] { return buttonWithText(QStringLiteral("Copied!")) != nullptr; }));
    EXPECT_EQ(QString::fromUtf8(X11Test::run(QStringLiteral("xclip"),
                                             { QStringLiteral("-o"), QStringLiteral("-selection"),
                                               QStringLiteral("clipboard") })),
              answer);

    // A follow-up typed into the field carries the conversation.
    const QString followUpAnswer = QStringLiteral("Because it is **short**.");
    m_standIn.enqueue(streamOf(piecesOf(followUpAnswer, 5)));
    const QList<QLineEdit *> fields = popupWidgets<QLineEdit>();
    ASSERT_EQ(fields.size(), 1);
    clickWidget(fields.first());
    ASSERT_TRUE(waitUntil([&] { return fields.first()->hasFocus(); }));
    xdotool({ QStringLiteral("type"), QStringLiteral("Why this one?") });
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    ASSERT_TRUE(m_standIn.waitForRequests(2, 5s));
    ASSERT_TRUE(waitUntil([&] {
        return !state().isLoading() && state().conversationHistory().size() == 3
            && state().conversationHistory().last().content() == followUpAnswer;
    }));
    const QString systemPrompt =
        QStringLiteral(
            "You are a helpful assistant that explains text. The user originally asked about the "
            "following text:\n\n\"")
        + selectedText
        + QStringLiteral("\"\n\nContinue the conversation and answer any follow-up questions "
                         "about this text.");
    EXPECT_EQ(messagesOf(m_standIn.requests()[1].toObject()),
              (QJsonArray { message(QStringLiteral("system"), systemPrompt),
                            message(QStringLiteral("assistant"), answer),
                            message(QStringLiteral("user"), QStringLiteral("Why this one?")) }));
    EXPECT_TRUE(fields.first()->text().isEmpty());
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("e2e-follow-up"));

    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
}

TEST_F(EndToEndX11Test, SecondHotkeyCancelsTheFirstRun)
{
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("First "))),
          StandInScript::stall(20),
          StandInScript::send(StandInScript::contentEvent(QStringLiteral("late"))) }));
    m_standIn.enqueue(streamOf({ QStringLiteral("Second "), QStringLiteral("answer") }));

    pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return state().explanation() == QStringLiteral("First "); }));
    X11Test::saveScreenshot(QStringLiteral("e2e-first-run-streaming"));
    pressHotkey();

    EXPECT_TRUE(m_standIn.waitForClientClose(0, 5s));
    ASSERT_TRUE(waitForAnswer(QStringLiteral("Second answer")));
    X11Test::pump(500);
    EXPECT_EQ(state().explanation(), QStringLiteral("Second answer"));
    EXPECT_EQ(state().error(), std::nullopt);
    ASSERT_EQ(state().conversationHistory().size(), 1);
    EXPECT_EQ(state().conversationHistory().first().content(), QStringLiteral("Second answer"));
}

TEST_F(EndToEndX11Test, ClosingThePopupStopsTheDownloadAtOnce)
{
    m_standIn.enqueue(StandInScript::stream(
        { StandInScript::send(StandInScript::contentEvent(QStringLiteral("Still "))),
          StandInScript::stall(30),
          StandInScript::send(StandInScript::contentEvent(QStringLiteral("coming"))) }));
    pressHotkey();
    ASSERT_TRUE(waitUntil([&] { return state().explanation() == QStringLiteral("Still "); }));
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
    // Nobody reads the rest: the connection is dropped, not drained for 30 s.
    EXPECT_TRUE(m_standIn.waitForClientClose(0, 5s));
    EXPECT_EQ(m_app->delegate().currentStreamingTask(), nullptr);
}

// The user's clipboard holds several representations; presses come faster than a capture.
class RepeatedHotkeyX11Test : public EndToEndX11Test
{
protected:
    void SetUp() override
    {
        m_clipboardOwner = std::make_unique<FrontApp>(
            QStringList { QStringLiteral("--clipboard-html"), QStringLiteral("<b>bold</b> text"),
                          QStringLiteral("--clipboard-text"), QStringLiteral("bold text") });
        ASSERT_TRUE(m_clipboardOwner->isReady());
        m_before = X11Test::clipboardTargets();
        ASSERT_EQ(m_before.value(QStringLiteral("text/html")), QByteArray("<b>bold</b> text"));
        EndToEndX11Test::SetUp();
    }

    // An answer for each press: a capture takes milliseconds, so most presses send a request
    // before the next one cancels their run.
    void enqueueAnswers(int presses)
    {
        for (int index = 0; index < presses; ++index)
            m_standIn.enqueue(streamOf({ QStringLiteral("Answer") }));
    }

    // After the last run has answered, the clipboard is as before, the field was never edited
    // and every request carried the selection.
    void expectNothingLost(const QString &screenshot)
    {
        ASSERT_TRUE(waitUntil([&] { return !m_standIn.requests().isEmpty(); }, 10000));
        ASSERT_TRUE(waitForAnswer(QStringLiteral("Answer")));
        X11Test::pump(1000);
        X11Test::saveScreenshot(screenshot);
        const QMap<QString, QByteArray> after = X11Test::clipboardTargets();
        EXPECT_EQ(after.keys(), m_before.keys()) << qPrintable(after.keys().join(QLatin1Char(' ')));
        EXPECT_EQ(after, m_before);
        EXPECT_TRUE(m_front->lines().filter(QStringLiteral("text:")).isEmpty())
            << qPrintable(m_front->lines().join(QLatin1Char('|')));
        const QString filledPrompt = QString(CustomAction::defaultExplainText.prompt)
                                         .replace(QStringLiteral("{text}"), selectedText);
        for (const QJsonValue &request : m_standIn.requests())
            EXPECT_EQ(messagesOf(request.toObject()),
                      QJsonArray { message(QStringLiteral("user"), filledPrompt) });
    }

    std::unique_ptr<FrontApp> m_clipboardOwner;
    QMap<QString, QByteArray> m_before;
};

class DoublePressX11Test : public RepeatedHotkeyX11Test, public testing::WithParamInterface<int>
{
};

// The second press lands while the first capture waits for the copy, restores, or streams.
TEST_P(DoublePressX11Test, ASecondPressKeepsEveryTarget)
{
    enqueueAnswers(2);
    pressHotkey();
    X11Test::pump(GetParam());
    pressHotkey();
    expectNothingLost(QStringLiteral("e2e-repeated-presses-2"));
}

INSTANTIATE_TEST_SUITE_P(Gaps, DoublePressX11Test, testing::Values(0, 100, 200, 300));

TEST_F(RepeatedHotkeyX11Test, ABurstOfPressesNeitherEditsTheFieldNorLosesTheClipboard)
{
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300") });
    enqueueAnswers(20);
    for (int press = 0; press < 20; ++press) {
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
        X11Test::pump(20 + (press * 37) % 90);
    }
    expectNothingLost(QStringLiteral("e2e-repeated-presses-20"));
}

// "Read Selection Directly" in the menu writes selectionSource to the settings file and holds
// from the next press on, without a restart: the highlighted text is sent, no key reaches the
// application and the clipboard keeps its owner and every target; switched off again, the
// selection is copied as before.
class SelectionSourceSwitchX11Test : public RepeatedHotkeyX11Test
{
protected:
    enum class Choice { click, accessKey };

    // Opens the menu beside the pointer and chooses the entry, as the user does.
    void chooseReadDirectly(Choice choice)
    {
        moveMouse({ 600, 420 });
        m_app->delegate().showPopover();
        ASSERT_TRUE(waitUntil([&] { return m_app->delegate().popover()->isShown(); }));
        TrayMenu &menu = m_app->delegate().trayController()->menu();
        QAction *entry = X11Test::menuEntry(menu, QStringLiteral("Read Selection Directly"));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        X11Test::pump(200);
        X11Test::saveScreenshot(choice == Choice::click
                                    ? QStringLiteral("e2e-menu-read-selection-directly-off")
                                    : QStringLiteral("e2e-menu-read-selection-directly-on"));
        if (choice == Choice::click)
            X11Test::clickMenuEntry(menu, *entry);
        else
            xdotool({ QStringLiteral("key"), QStringLiteral("d") });
        ASSERT_TRUE(waitUntil([&] { return !m_app->delegate().popover()->isShown(); }));
        ASSERT_TRUE(waitUntil([] {
            return focusedWindowClass().contains(QStringLiteral("brimlark_front_app"));
        })) << qPrintable(focusedWindowClass());
    }

    bool isEntryChecked()
    {
        const QAction *entry = X11Test::menuEntry(m_app->delegate().trayController()->menu(),
                                                  QStringLiteral("Read Selection Directly"));
        return entry && entry->isChecked();
    }

    static QByteArray settingsFile()
    {
        QFile file(X11Test::settingsFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Presses the hotkey and gives the keys the front application saw, beyond the hotkey's own
    // modifiers, once the request has gone out.
    QStringList keysSeenByThePress(int request)
    {
        const qsizetype before = m_front->lines().size();
        m_standIn.enqueue(streamOf({ QStringLiteral("Answer") }));
        pressHotkey();
        EXPECT_TRUE(m_standIn.waitForRequests(request, 10s));
        EXPECT_TRUE(waitForAnswer(QStringLiteral("Answer")));
        X11Test::pump(300);
        QStringList keys;
        for (const QString &line : m_front->lines().mid(before)) {
            if (line.startsWith(QLatin1String("key:")) && line != QLatin1String("key:Alt")
                && line != QLatin1String("key:Shift"))
                keys << line;
        }
        xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
        return keys;
    }
};

TEST_F(SelectionSourceSwitchX11Test, TheMenuSwitchHoldsFromTheNextPressOn)
{
    // The user highlights the text by keyboard, which puts it into PRIMARY.
    xdotool({ QStringLiteral("key"), QStringLiteral("End") });
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    ASSERT_TRUE(waitUntil([] { return X11Test::selectionOwner("PRIMARY") != 0; }));
    const quint32 clipboardOwner = X11Test::selectionOwner("CLIPBOARD");
    EXPECT_FALSE(settingsFile().contains("selectionSource"));

    chooseReadDirectly(Choice::click);
    EXPECT_TRUE(settingsFile().contains("\nselectionSource = primary\n"))
        << settingsFile().constData();
    EXPECT_TRUE(isEntryChecked());

    EXPECT_EQ(keysSeenByThePress(1), QStringList());
    EXPECT_EQ(state().originalText(), selectedText);
    EXPECT_EQ(X11Test::selectionOwner("CLIPBOARD"), clipboardOwner);
    expectNothingLost(QStringLiteral("e2e-read-directly"));

    chooseReadDirectly(Choice::accessKey);
    EXPECT_TRUE(settingsFile().contains("\nselectionSource = copy\n"))
        << settingsFile().constData();
    EXPECT_FALSE(isEntryChecked());
    EXPECT_TRUE(keysSeenByThePress(2).contains(QStringLiteral("key:C")))
        << qPrintable(m_front->lines().join(QLatin1Char('|')));
    expectNothingLost(QStringLiteral("e2e-copied-again"));
}

TEST_F(EndToEndX11Test, EscapeClosesThePopupAndReachesNothingElse)
{
    const QString escapePress = QStringLiteral("key:Esc");
    m_standIn.enqueue(streamOf({ QStringLiteral("Short answer") }));
    pressHotkey();
    ASSERT_TRUE(waitForAnswer(QStringLiteral("Short answer")));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("e2e-before-escape"));

    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
    X11Test::pump(300);
    EXPECT_FALSE(m_front->lines().contains(escapePress))
        << qPrintable(m_front->lines().join(QLatin1Char('|')));

    // With the popup gone, Escape is the front application's again, with Caps Lock on too.
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return m_front->lines().count(escapePress) == 1; }));
    xdotool({ QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Escape"),
              QStringLiteral("Caps_Lock") });
    EXPECT_TRUE(waitUntil([&] { return m_front->lines().count(escapePress) == 2; }));
    X11Test::saveScreenshot(QStringLiteral("e2e-after-escape"));
}

TEST_F(EndToEndX11Test, ServiceRejectionShowsTheHttpStatus)
{
    m_standIn.enqueue(StandInScript::json(401, R"({"error": {"message": "Incorrect API key"}})"));
    pressHotkey();

    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }, 10000));
    EXPECT_EQ(state().error(), QStringLiteral("API error: HTTP 401"));
    // The service's own words and what to do come beneath, in the secondary colour.
    EXPECT_EQ(state().errorDetails(),
              QStringLiteral("Incorrect API key\nSet a new API key from the Brimlark icon in the "
                             "system tray."));
    // The header keeps the selection the error is about.
    EXPECT_EQ(state().originalText(), QStringLiteral("The quick brown fox"));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("e2e-error"));

    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    EXPECT_TRUE(waitUntil([&] { return panel() == nullptr; }));
}

TEST_F(EndToEndX11Test, WithoutAKeyThePopupSaysHowToSetOneUp)
{
    ASSERT_TRUE(SyncKeychain::remove());
    pressHotkey();

    ASSERT_TRUE(waitUntil([&] { return state().error().has_value(); }));
    EXPECT_EQ(state().error(),
              QStringLiteral("API key not configured. Click the Brimlark icon in the system tray "
                             "to set up your API key."));
    // Nothing was captured: no request, and the selection was never copied.
    X11Test::pump(300);
    EXPECT_TRUE(m_standIn.requests().isEmpty());
    X11Test::saveScreenshot(QStringLiteral("e2e-no-key"));
}

TEST_F(EndToEndX11Test, LockedKeyringIsNamedAsSuch)
{
    // The key is stored (SetUp), but the keyring is locked, as some desktops do at screen lock.
    ASSERT_TRUE(SecretServiceControl::lockDefaultCollection());
    pressHotkey();

    // The read waits for the keyring's unlock prompt until the store's timeout; the popup shows
    // its loading state meanwhile.
    EXPECT_TRUE(waitUntil([&] { return panel() && state().isLoading(); }));
    const bool shown = waitUntil([&] { return state().error().has_value(); },
                                 int(KeychainManager::defaultTimeout.count()) + 5000);
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("e2e-locked-keyring"));
    const QString error = state().error().value_or(QString());
    // The keyring's own prompt asks for the password meanwhile; answer it as the user would
    // (the password testenv.py gave the keyring), so that no later test finds it locked.
    QByteArray prompt;
    waitUntil([&] {
        prompt = X11Test::run(QStringLiteral("xdotool"),
                              { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("Unlock Login Keyring") })
                     .trimmed();
        return !prompt.isEmpty();
    });
    if (prompt.isEmpty()) {
        EXPECT_TRUE(SecretServiceControl::unlockDefaultCollection()); // no prompter installed
    } else {
        xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                  QString::fromUtf8(prompt.split('\n').front()) });
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                  QStringLiteral("test-only-keyring-password") });
        xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    }
    EXPECT_TRUE(waitUntil([] { return SyncKeychain::key() == apiKey; }, 15000));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The system keyring is locked")))
        << error.toStdString();
    EXPECT_TRUE(m_standIn.requests().isEmpty());
}

} // namespace
