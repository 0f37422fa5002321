// The program's windows as a new user meets them under openbox: driven with real key presses
// (xdotool), read back from the X server (xprop, xwininfo), on a display of two monitors, with
// the HTTPS stand-in as the chat service and a real keyring.

#include "InProcessProgramTest.h"
#include "X11TestSupport.h"
#include "X11WindowProperties.h"
#include "support/QtPrinters.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "services/LaunchAtLoginManager.h"
#include "services/XdgAutostartLoginItem.h"
#include "services/settings/SettingsFile.h"
#include "views/about/AboutWindowController.h"
#include "views/apikey/APIKeyField.h"
#include "views/apikey/APIKeyForm.h"
#include "views/apikey/APIKeyInputView.h"
#include "views/apikey/FirstLaunchAPIKeyView.h"
#include "views/apikey/FirstLaunchWindow.h"
#include "views/apikey/LaunchAtLoginCheckBox.h"
#include "views/apikey/TestResultRow.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ActionRow.h"
#include "views/settings/ActionsSettingsView.h"
#include "views/settings/ActionsSettingsWindowController.h"
#include "views/settings/ServiceSettingsView.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"
#include "views/widgets/DesktopStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace X11WindowProperties;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

void press(const QString &keys)
{
    xdotool({ QStringLiteral("key"), keys });
}

QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/") + QLatin1String(XdgAutostartLoginItem::entryFileName);
}

template<typename Window> Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// How a control is called in the lists below: its name, else its text as shown.
QString nameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && !button->text().isEmpty())
        return DesktopStyle::withoutMnemonic(button->text());
    return QString::fromLatin1(widget->metaObject()->className());
}

// The controls the focus visits with `count` presses of Tab.
QStringList tabThrough(int count)
{
    QStringList visited;
    for (int press = 0; press < count; ++press) {
        const QWidget *before = QApplication::focusWidget();
        xdotool({ QStringLiteral("key"), QStringLiteral("Tab") });
        waitUntil([&] { return QApplication::focusWidget() != before; }, 1000);
        visited << nameOf(QApplication::focusWidget());
    }
    return visited;
}

// Every visible row of `window` at least as tall as it needs to be: a wrapped text as tall as
// its lines at its width, anything else as its minimum size.
void expectNothingSquashed(const QWidget &window)
{
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (!child->isVisible() || child->isWindow())
            continue;
        int needed = child->minimumSizeHint().height();
        if (const auto *label = qobject_cast<const QLabel *>(child); label && label->wordWrap())
            needed = label->heightForWidth(label->width());
        EXPECT_GE(child->height(), needed)
            << qPrintable(nameOf(child)) << " in " << qPrintable(window.windowTitle());
    }
}

class DialogsX11Test : public InProcessProgramTest<>
{
protected:
    void SetUp() override
    {
        prepare(QStringLiteral("sk-stored-for-dialogs"),
                { QStringLiteral("--text"), QStringLiteral("Hello") });
    }

    QRect monitor(int index) const { return QGuiApplication::screens().at(index)->geometry(); }

    // Waits until `window` is shown, framed and has the focus.
    static void waitForActive(QWidget *window)
    {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }, 5000))
            << qPrintable(window->windowTitle());
        ASSERT_TRUE(waitUntil([&] { return frameExtents(*window).has_value(); }))
            << qPrintable(window->windowTitle()) << " has no frame";
        X11Test::pump(200);
    }

    // An ordinary window of the window manager's: framed, resizable, its frame within `screen`.
    static void expectOrdinaryWindow(const QWidget &window, const QRect &screen)
    {
        const SizeHints hints = sizeHints(window);
        EXPECT_TRUE(hints.isResizable()) << qPrintable(window.windowTitle());
        const QRect frame = frameGeometry(window);
        EXPECT_TRUE(screen.contains(frame)) << qPrintable(window.windowTitle());
        EXPECT_GT(frameExtents(window).value_or(QMargins()).top(), 10) << "a title bar";
    }
};

TEST_F(DialogsX11Test, TheFirstStartsWelcomeNamesTheServerOffersLoginAndNeverSquashesItsRows)
{
    // The very first start: no key, no bookkeeping, no autostart entry yet.
    ASSERT_TRUE(SyncKeychain::remove());
    QFile::remove(autostartEntry());
    ASSERT_FALSE(SettingsFile(X11Test::settingsFilePath())
                     .boolValue(LaunchAtLoginManager::hasLaunchedBeforeKey));
    launch();
    FirstLaunchWindow *welcome = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (welcome = shownWindow<FirstLaunchWindow>()); }, 5000));
    waitForActive(welcome);
    FirstLaunchAPIKeyView &form = *welcome->form();
    QLineEdit *field = form.form()->keyField()->lineEdit();
    EXPECT_TRUE(field->hasFocus());

    // Registered at the first start, as before, and the window says so with its switch.
    EXPECT_TRUE(QFile::exists(autostartEntry()));
    EXPECT_TRUE(form.launchAtLoginCheckBox()->isVisible());
    EXPECT_TRUE(form.launchAtLoginCheckBox()->isChecked());
    // The settings send the key to the stand-in, not to OpenAI.
    const QString introduction = form.findChild<QLabel *>(QStringLiteral("introduction"))->text();
    const QUrl server = m_standIn.baseURL();
    EXPECT_TRUE(
        introduction.contains(QStringLiteral("%1:%2").arg(server.host()).arg(server.port())))
        << qPrintable(introduction);
    EXPECT_FALSE(introduction.contains(QStringLiteral("OpenAI"))) << qPrintable(introduction);
    EXPECT_EQ(form.findChild<QWidget *>(QStringLiteral("apiKeysLink")), nullptr);
    X11Test::saveScreenshot(QStringLiteral("welcome-first-start"));

    // Alt+T tests the typed key: the service's words appear and every row keeps its height, as
    // the window grows around them.
    xdotool({ QStringLiteral("type"), QStringLiteral("sk-wrong-key") });
    ASSERT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("sk-wrong-key"); }));
    EXPECT_EQ(tabThrough(5),
              (QStringList { QStringLiteral("QToolButton"), QStringLiteral("launchAtLoginCheckBox"),
                             QStringLiteral("Test Connection"), QStringLiteral("Save & Continue"),
                             QStringLiteral("QLineEdit") }));
    const int heightBefore = clientGeometry(*welcome).height();
    m_standIn.enqueue(StandInScript::json(
        401,
        R"({"error":{"message":"Incorrect API key provided: sk-wrong-key. You can find your )"
        R"(API key at https://platform.openai.com/account/api-keys."}})"));
    press(QStringLiteral("alt+t"));
    ASSERT_TRUE(waitUntil([&] { return form.form()->resultRow()->result().has_value(); }, 10000));
    EXPECT_EQ(form.form()->resultRow()->text(),
              QStringLiteral("API error: HTTP 401\nIncorrect API key provided: [API key]. You "
                             "can find your API key at "
                             "https://platform.openai.com/account/api-keys."));
    ASSERT_TRUE(waitUntil([&] { return clientGeometry(*welcome).height() > heightBefore; }))
        << "the window grows with the result";
    X11Test::pump(300);
    expectNothingSquashed(*welcome);
    EXPECT_EQ(clientGeometry(*welcome).size(), welcome->size());
    X11Test::saveScreenshot(QStringLiteral("welcome-test-refused"));

    // Alt+L turns the start at login off.
    press(QStringLiteral("alt+l"));
    ASSERT_TRUE(waitUntil([&] { return !form.launchAtLoginCheckBox()->isChecked(); }));
    EXPECT_FALSE(m_app->launchAtLoginManager().isEnabled());
    EXPECT_FALSE(QFile::exists(autostartEntry()));

    // Alt+A goes back to the key field, and Return there saves: Save & Continue is the default.
    press(QStringLiteral("alt+a"));
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    const QPointer<QWidget> watched(welcome);
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !watched; }, 10000)) << "saving closes the window";
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-wrong-key"));
    EXPECT_FALSE(QFile::exists(autostartEntry())) << "the choice stays";
}

// Opened from the tray menu, as a user does.
TEST_F(DialogsX11Test, TheKeySheetTabsInOrderAnswersItsAccessKeysReturnAndEscape)
{
    launch();
    const auto openFromTheMenu = [this]() -> APIKeyInputView * {
        m_app->delegate().showPopover();
        TrayMenuPopup *popover = m_app->delegate().popover();
        QMenu &menu = m_app->delegate().trayController()->menu();
        EXPECT_TRUE(waitUntil([&] { return popover->isShown(); }));
        X11Test::pump(300);
        if (QAction *entry = X11Test::menuEntry(menu, QStringLiteral("Set API Key...")))
            X11Test::clickMenuEntry(menu, *entry);
        // The menu closes for the sheet, a window of its own.
        APIKeyInputView *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (sheet = shownWindow<APIKeyInputView>()); }));
        return sheet;
    };
    APIKeyInputView *sheet = openFromTheMenu();
    waitForActive(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->hasReadStoredKey(); }, 10000));
    QLineEdit *field = sheet->form()->keyField()->lineEdit();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(sizeHints(*sheet).isResizable());

    // Tab follows the rows from the field down to Save, and back to the field.
    EXPECT_EQ(tabThrough(6),
              (QStringList { QStringLiteral("QToolButton"), QStringLiteral("Test Connection"),
                             QStringLiteral("Remove Key"), QStringLiteral("Cancel"),
                             QStringLiteral("Save"), QStringLiteral("QLineEdit") }));
    // Alt+W shows the key wherever the focus is; Alt+K is the field's access key.
    press(QStringLiteral("alt+w"));
    ASSERT_TRUE(waitUntil([&] { return field->echoMode() == QLineEdit::Normal; }));
    press(QStringLiteral("alt+r")); // Remove Key
    ASSERT_TRUE(
        waitUntil([&] { return field->text().isEmpty() && !sheet->form()->isBusy(); }, 10000));
    EXPECT_EQ(SyncKeychain::key(), std::nullopt);
    press(QStringLiteral("alt+k"));
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    xdotool({ QStringLiteral("type"), QStringLiteral("sk-typed-in-the-sheet") });
    ASSERT_TRUE(
        waitUntil([&] { return field->text() == QStringLiteral("sk-typed-in-the-sheet"); }));
    // A click on Test Connection (which then waits, disabled) leaves the focus in the
    // dialog's flow, not on Cancel: Return afterwards still saves.
    m_standIn.enqueue(StandInScript::json(401, R"({"error":{"message":"No such key."}})"));
    X11Test::clickWidget(sheet->form()->testButton());
    ASSERT_TRUE(waitUntil([&] { return sheet->form()->resultRow()->result().has_value(); }, 10000));
    EXPECT_EQ(sheet->form()->resultRow()->text(),
              QStringLiteral("API error: HTTP 401\nNo such key."));
    EXPECT_TRUE(field->hasFocus()) << qPrintable(nameOf(QApplication::focusWidget()));
    X11Test::saveScreenshot(QStringLiteral("key-sheet"));

    // Return saves.
    const QPointer<QWidget> watched(sheet);
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !watched; }, 10000));
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-sheet"));

    // From the context menu the sheet is a window of its own, in the middle of the monitor
    // with the pointer; Escape leaves the key as it is there too.
    X11Test::moveMouse(monitor(1).topLeft() + QPoint(40, 40));
    m_app->delegate().showAPIKeyInput();
    ASSERT_TRUE(waitUntil([&] { return (sheet = shownWindow<APIKeyInputView>()); }));
    waitForActive(sheet);
    expectOrdinaryWindow(*sheet, monitor(1));
    const QPoint offCentre = frameGeometry(*sheet).center() - monitor(1).center();
    EXPECT_LE(offCentre.manhattanLength(), 30) << offCentre.x() << "," << offCentre.y();
    const QPointer<QWidget> second(sheet);
    xdotool({ QStringLiteral("type"), QStringLiteral("-more") });
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !second; }));
    EXPECT_EQ(SyncKeychain::key(), QStringLiteral("sk-typed-in-the-sheet"));
}

TEST_F(DialogsX11Test, AboutClosesWithEscapeWithReturnAndWithItsAccessKey)
{
    launch();
    AboutWindowController &about = m_app->aboutWindowController();
    for (const char *key : { "Escape", "Return", "alt+c" }) {
        about.showWindow();
        ASSERT_TRUE(waitUntil([&] { return about.window() && about.window()->isVisible(); }));
        waitForActive(about.window());
        press(QLatin1String(key));
        EXPECT_TRUE(waitUntil([&] { return !about.window()->isVisible(); })) << key;
    }
}

// The actions window and both of its dialogs: ordinary framed windows that can be resized, the
// actions window in the middle of the monitor with the pointer, the dialogs over it.
TEST_F(DialogsX11Test, TheActionsWindowAndItsDialogsAreOrdinaryWindowsDrivenByTheirKeys)
{
    launch();
    X11Test::moveMouse(monitor(1).center() + QPoint(300, 200));
    ActionsSettingsWindowController &controller = m_app->actionsSettingsWindowController();
    controller.showWindow();
    ActionsSettingsView *actions = controller.view();
    waitForActive(actions);
    EXPECT_EQ(windowType(*actions), QStringLiteral("NORMAL"));
    expectOrdinaryWindow(*actions, monitor(1));
    const QPoint offCentre = frameGeometry(*actions).center() - monitor(1).center();
    EXPECT_LE(offCentre.manhattanLength(), 30) << offCentre.x() << "," << offCentre.y();
    X11Test::saveScreenshot(QStringLiteral("actions-window-centred"));

    // The user can make it larger, and its contents follow.
    xdotool({ QStringLiteral("windowsize"), QString::number(actions->winId()),
              QStringLiteral("700"), QStringLiteral("640") });
    ASSERT_TRUE(waitUntil([&] { return actions->size() == QSize(700, 640); }))
        << actions->width() << "x" << actions->height();
    EXPECT_EQ(actions->rows().first()->width(), 700 - 2 * 16);

    // Tab goes through the list, row by row, before the footer under it, and back to the top.
    actions->rows().first()->findChild<QWidget *>(QStringLiteral("editButton"))->setFocus();
    EXPECT_EQ(tabThrough(9),
              (QStringList { QStringLiteral("deleteButton"), QStringLiteral("editButton"),
                             QStringLiteral("deleteButton"), QStringLiteral("editButton"),
                             QStringLiteral("deleteButton"), QStringLiteral("addActionButton"),
                             QStringLiteral("serviceButton"), QStringLiteral("doneButton"),
                             QStringLiteral("editButton") }));
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), actions->rows().first());
    // Return presses the button the focus is on; Escape closes the editor it opened.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return actions->editor() && actions->editor()->isVisible(); }));
    EXPECT_EQ(actions->editor()->windowTitle(), QStringLiteral("Edit Action"));
    waitForActive(actions->editor());
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return actions->editor() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return actions->isActiveWindow(); }));

    // Alt+A: a new action, typed into from the start.
    press(QStringLiteral("alt+a"));
    ActionEditorView *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = actions->editor()); }));
    waitForActive(editor);
    auto *name = editor->findChild<QLineEdit *>(QStringLiteral("nameField"));
    EXPECT_TRUE(name->hasFocus());
    // Save is left out while it is disabled (no prompt yet); the input kinds are one stop, at
    // the checked one, as radio buttons are, and the arrows choose between them.
    EXPECT_EQ(
        tabThrough(5),
        (QStringList { QStringLiteral("textSelectionButton"),
                       QStringLiteral("replaceSelectionCheckBox"), QStringLiteral("promptEditor"),
                       QStringLiteral("cancelButton"), QStringLiteral("nameField") }));
    press(QStringLiteral("Tab"));
    press(QStringLiteral("Right"));
    auto *screenCapture =
        editor->findChild<QAbstractButton *>(QStringLiteral("screenCaptureButton"));
    ASSERT_TRUE(waitUntil([&] { return screenCapture->hasFocus(); }));
    EXPECT_TRUE(screenCapture->isChecked());
    EXPECT_FALSE(
        editor->findChild<QAbstractButton *>(QStringLiteral("textSelectionButton"))->isChecked());
    press(QStringLiteral("alt+n"));
    ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
    EXPECT_EQ(transientFor(*editor), actions->winId()) << "a dialog of the actions window";
    expectOrdinaryWindow(*editor, monitor(1));
    EXPECT_TRUE(actions->frameGeometry().contains(editor->frameGeometry().center()));
    xdotool({ QStringLiteral("type"), QStringLiteral("Shout") });
    press(QStringLiteral("alt+p"));
    auto *prompt = editor->findChild<QPlainTextEdit *>(QStringLiteral("promptEditor"));
    ASSERT_TRUE(waitUntil([&] { return prompt->hasFocus(); }));
    xdotool({ QStringLiteral("type"), QStringLiteral("Shout: {text}") });
    // While a combination is being recorded, Return in the name field takes it instead of
    // saving the action (in the prompt it is a line break).
    press(QStringLiteral("alt+n"));
    ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
    press(QStringLiteral("alt+h"));
    ASSERT_TRUE(waitUntil([&] { return editor->isRecordingHotkey(); }));
    press(QStringLiteral("ctrl+alt+k"));
    ASSERT_TRUE(
        waitUntil([&] { return editor->hotkeyDisplayString() == QStringLiteral("Ctrl+Alt+K"); }));
    X11Test::saveScreenshot(QStringLiteral("editor-recorded"));
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return !editor->isRecordingHotkey(); }));
    EXPECT_EQ(editor->hotkey(), (HotkeyCombo { 40, ModifierFlag::control | ModifierFlag::option }));
    EXPECT_EQ(actions->editor(), editor) << "still open";
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return actions->editor() == nullptr; }));
    ASSERT_EQ(actions->rows().size(), 4);
    EXPECT_EQ(actions->rows().last()->action().name, QStringLiteral("Shout"));
    EXPECT_EQ(actions->rows().last()->action().prompt, QStringLiteral("Shout: {text}"));
    EXPECT_EQ(actions->rows().last()->action().inputType, CustomAction::InputType::screenCapture);

    // Alt+V: the service; Return saves it, which writes both of its settings.
    ASSERT_TRUE(waitUntil([&] { return actions->isActiveWindow(); }));
    press(QStringLiteral("alt+v"));
    ServiceSettingsView *service = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (service = actions->serviceSettings()); }));
    waitForActive(service);
    expectOrdinaryWindow(*service, monitor(1));
    // Each label is the access key of its field.
    for (const auto &[key, field] :
         { std::pair { "alt+m", "modelField" }, std::pair { "alt+u", "baseURLField" } }) {
        press(QLatin1String(key));
        EXPECT_TRUE(waitUntil([&] { return nameOf(QApplication::focusWidget()) == field; })) << key;
    }
    // Made as small as the window manager lets it: every row stays whole.
    xdotool({ QStringLiteral("windowsize"), QString::number(service->winId()), QStringLiteral("50"),
              QStringLiteral("50") });
    X11Test::pump(500);
    EXPECT_EQ(service->width(), ServiceSettingsView::minimumWidth);
    expectNothingSquashed(*service);
    X11Test::saveScreenshot(QStringLiteral("service-smallest"));
    EXPECT_FALSE(SettingsFile(X11Test::settingsFilePath()).data(QStringLiteral("model")));
    m_standIn.enqueue(StandInScript::json(200, R"({"choices":[]})"));
    X11Test::clickWidget(service->findChild<QWidget *>(QStringLiteral("testConnectionButton")));
    ASSERT_TRUE(waitUntil([&] { return service->testResult().has_value(); }, 10000));
    EXPECT_EQ(service->testResult(), TestResult::success());
    EXPECT_EQ(nameOf(QApplication::focusWidget()), QStringLiteral("baseURLField"));
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return actions->serviceSettings() == nullptr; }));
    EXPECT_TRUE(SettingsFile(X11Test::settingsFilePath()).data(QStringLiteral("model")));

    // Escape closes the actions window.
    ASSERT_TRUE(waitUntil([&] { return actions->isActiveWindow(); }));
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return controller.view() == nullptr; }));
}

} // namespace
