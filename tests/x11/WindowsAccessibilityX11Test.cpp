// The program's windows as a screen reader reads them over the real AT-SPI bus (switched on as
// Orca switches it on): each one a frame or a dialog named by its title, every control named for
// what it does, in the order a person sees them, with its states; driven with real key presses.

#include "AccessibleTree.h"
#include "InProcessProgramTest.h"
#include "X11TestSupport.h"
#include "support/QtPrinters.h"
#include "support/UrlRecorder.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "views/about/AboutWindowController.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/apikey/FirstLaunchWindow.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ActionRow.h"
#include "views/settings/ActionsSettingsView.h"
#include "views/settings/ActionsSettingsWindowController.h"
#include "views/settings/ServiceSettingsView.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

using X11Test::waitUntil;

namespace {

void press(const QString &keys)
{
    X11Test::xdotool({ QStringLiteral("key"), keys });
}

template<typename Window> Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The window titled `title` as a screen reader reads it: its role, then every named object in
// it that is not a mere container, in reading order, as `role "name"` (checked ones marked).
QStringList readWindow(const QString &title)
{
    const QList<AccessibleTree::Node> nodes = AccessibleTree::read();
    QStringList read;
    std::optional<int> windowDepth;
    for (const AccessibleTree::Node &node : nodes) {
        if (!windowDepth) {
            if (node.depth == 1 && node.name == title) {
                windowDepth = node.depth;
                read << node.role;
            }
            continue;
        }
        if (node.depth <= *windowDepth)
            break;
        if (node.name.isEmpty() || node.role == QStringLiteral("filler"))
            continue;
        read << QStringLiteral("%1 \"%2\"%3")
                    .arg(node.role, node.name,
                         node.has("checked") ? QStringLiteral(" (checked)") : QString());
    }
    if (!windowDepth)
        ADD_FAILURE() << "no window \"" << qPrintable(title) << "\" in\n"
                      << AccessibleTree::describe(nodes);
    return read;
}

QStringList actionRow(const QString &name, const QString &kind, const QString &hotkey)
{
    return { QStringLiteral("label \"%1\"").arg(name),
             QStringLiteral("label \"Default\""),
             QStringLiteral("label \"%1\"").arg(kind),
             QStringLiteral("label \"%1\"").arg(hotkey),
             QStringLiteral("push button \"Edit %1\"").arg(name),
             QStringLiteral("push button \"Delete %1\"").arg(name) };
}

class WindowsAccessibilityX11Test : public InProcessProgramTest<>
{
protected:
    // Waits until `window` is shown and has the focus, and the reader can see it.
    static void waitForActive(QWidget *window)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }, 5000))
            << qPrintable(window->windowTitle());
        X11Test::pump(300);
    }
};

TEST_F(WindowsAccessibilityX11Test, TheWelcomeWindowReadsAsItIsSeenAndItsLinkOpensFromTheKeyboard)
{
    // The first start, with OpenAI's service: the window has the link to OpenAI's key page.
    ASSERT_TRUE(SyncKeychain::remove());
    launch();
    FirstLaunchWindow *welcome = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (welcome = shownWindow<FirstLaunchWindow>()); }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForActive(welcome));

    // Top to bottom, as drawn; "Save & Continue" with its ampersand, not a double blank.
    EXPECT_EQ(readWindow(QStringLiteral("Welcome to Brimlark")),
              (QStringList {
                  QStringLiteral("dialog"), QStringLiteral("label \"Welcome to Brimlark\""),
                  QStringLiteral("label \"To get started, enter your OpenAI API key. "
                                 "This key is stored securely in your system keyring "
                                 "and is only used to communicate with the OpenAI "
                                 "API.\""),
                  QStringLiteral("label \"API Key\""), QStringLiteral("password text \"API Key\""),
                  QStringLiteral("push button \"Show API Key\""),
                  QStringLiteral("push button \"Get an API key from OpenAI\""),
                  QStringLiteral("check box \"Start Brimlark at login\" (checked)"),
                  QStringLiteral("push button \"Test Connection\""),
                  QStringLiteral("push button \"Save & Continue\"") }));

    // Tab reaches the link after the field and its eye; Return and Space both follow it, and
    // neither saves (the window stays).
    UrlRecorder browser({ QStringLiteral("https") });
    for (const char *key : { "Tab", "Tab" })
        press(QLatin1String(key));
    ASSERT_TRUE(waitUntil([] {
        return QApplication::focusWidget()
            && QApplication::focusWidget()->objectName() == QStringLiteral("apiKeysLink");
    })) << "Tab does not reach the link";
    for (const char *key : { "Return", "space" }) {
        const qsizetype opened = browser.urls.size();
        press(QLatin1String(key));
        EXPECT_TRUE(waitUntil([&] { return browser.urls.size() > opened; })) << key;
    }
    EXPECT_EQ(browser.urls.value(0).host(), QStringLiteral("platform.openai.com"));
    EXPECT_TRUE(welcome->isVisible());
}

// The actions window, its editor and its service sheet, the key sheet and About.
TEST_F(WindowsAccessibilityX11Test, SettingsWindowsReadAsTheyAreSeenWithButtonsThatSayWhatTheyDo)
{
    ASSERT_NO_FATAL_FAILURE(prepare(QStringLiteral("sk-stored-for-the-screen-reader"),
                                    { QStringLiteral("--text"), QStringLiteral("Hello") }));
    // As the program's main sets it, for About.
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    launch();
    ActionsSettingsWindowController &actions = m_app->actionsSettingsWindowController();
    actions.showWindow();
    ASSERT_NO_FATAL_FAILURE(waitForActive(actions.view()));
    QStringList actionsWindow { QStringLiteral("frame") };
    actionsWindow << actionRow(QStringLiteral("Explain Selected Text"),
                               QStringLiteral("Text Selection"), QStringLiteral("Alt+Shift+E"))
                  << actionRow(QStringLiteral("Explain Screen Region"),
                               QStringLiteral("Screen Capture (OCR)"),
                               QStringLiteral("Alt+Shift+S"))
                  << actionRow(QStringLiteral("Translate to English"),
                               QStringLiteral("Text Selection"), QStringLiteral("Alt+Shift+T"))
                  << QStringLiteral("push button \"Add Action\"")
                  << QStringLiteral("push button \"Service...\"")
                  << QStringLiteral("push button \"Done\"");
    EXPECT_EQ(readWindow(QStringLiteral("Actions")), actionsWindow);

    struct Case
    {
        const char *title;
        std::function<QWidget *()> open;
        QStringList read;
    };
    const QList<Case> cases {
        { "Edit Action",
          [&]() -> QWidget * {
              X11Test::clickWidget(actions.view()->rows().first()->findChild<QWidget *>(
                  QStringLiteral("editButton")));
              return waitUntil([&] { return actions.view()->editor() != nullptr; })
                  ? actions.view()->editor()
                  : nullptr;
          },
          { QStringLiteral("dialog"), QStringLiteral("label \"Name\""),
            QStringLiteral("text \"Name\""), QStringLiteral("label \"Hotkey\""),
            QStringLiteral("label \"Alt+Shift+E\""), QStringLiteral("push button \"Change\""),
            QStringLiteral("label \"Input\""),
            QStringLiteral("radio button \"Text Selection\" (checked)"),
            QStringLiteral("radio button \"Screen Capture\""),
            QStringLiteral("check box \"Replace the selection when the answer is complete\""),
            QStringLiteral("label \"Prompt\""), QStringLiteral("text \"Prompt\""),
            QStringLiteral("label \"Use {text} where the selected text should be inserted\""),
            QStringLiteral("push button \"Cancel\""), QStringLiteral("push button \"Save\"") } },
        { "Service",
          [&]() -> QWidget * {
              m_standIn.enqueue(
                  StandInScript::json(200, R"({"object":"list","data":[{"id":"gpt-4o-mini"}]})"),
                  QStringLiteral("/v1/models"));
              press(QStringLiteral("alt+v")); // Service...
              return waitUntil([&] { return actions.view()->serviceSettings() != nullptr; })
                  ? actions.view()->serviceSettings()
                  : nullptr;
          },
          { QStringLiteral("dialog"), QStringLiteral("label \"Server URL\""),
            QStringLiteral("text \"Server URL\""), QStringLiteral("label \"Model\""),
            QStringLiteral("combo box \"Model\""),
            QStringLiteral("label \"An empty field uses the default. The settings file keeps "
                           "these as apiBaseURL and model.\""),
            QStringLiteral("push button \"Test Connection\""),
            QStringLiteral("push button \"Cancel\""), QStringLiteral("push button \"Save\"") } },
        { "API Key",
          [&]() -> QWidget * {
              m_app->delegate().showAPIKeyInput();
              APIKeyInputView *sheet = nullptr;
              waitUntil([&] { return (sheet = shownWindow<APIKeyInputView>()); });
              return sheet;
          },
          { QStringLiteral("dialog"), QStringLiteral("label \"API Key\""),
            QStringLiteral("label \"Enter the API key of the chat service at 127.0.0.1:%1 to use "
                           "Brimlark. Your key is stored securely in your system keyring.\"")
                .arg(m_standIn.port()),
            QStringLiteral("password text \"API Key\""),
            QStringLiteral("push button \"Show API Key\""),
            QStringLiteral("push button \"Test Connection\""),
            QStringLiteral("push button \"Remove Key\""), QStringLiteral("push button \"Cancel\""),
            QStringLiteral("push button \"Save\"") } },
        { "About Brimlark",
          [&]() -> QWidget * {
              m_app->aboutWindowController().showWindow();
              return m_app->aboutWindowController().window();
          },
          { QStringLiteral("dialog"), QStringLiteral("label \"Brimlark\""),
            QStringLiteral("label \"Version " BRIMLARK_VERSION "\""),
            QStringLiteral("label \"A lightweight tray app that explains selected text or "
                           "screen regions using AI. Supports custom actions with configurable "
                           "hotkeys and prompts.\""),
            QStringLiteral("push button \"Close\"") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QWidget *window = c.open();
        ASSERT_NO_FATAL_FAILURE(waitForActive(window));
        EXPECT_EQ(readWindow(QLatin1String(c.title)), c.read);
        const QPointer<QWidget> watched(window);
        press(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil([&] { return !watched || !watched->isVisible(); }));
        // The access keys of the next case go to the actions window.
        waitUntil([&] { return actions.view()->isActiveWindow(); }, 3000);
    }
}

} // namespace
