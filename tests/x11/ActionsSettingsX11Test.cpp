// The actions window of the whole program on a test display: opened from the popover, driven
// with real clicks and key presses by xdotool, with the HTTPS stand-in as the chat service and
// a second process as the application the user works in.

#include "InProcessProgramTest.h"
#include "X11TestSupport.h"
#include "support/ChatStandIn.h"
#include "support/LoggedMessages.h"

#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "services/keyring/KeychainManager.h"
#include "services/settings/SettingsFile.h"
#include "views/popup/ExplanationPopupController.h"
#include "views/settings/ActionEditorView.h"
#include "views/settings/ActionRow.h"
#include "views/settings/ActionsSettingsView.h"
#include "views/settings/ActionsSettingsWindowController.h"
#include "views/settings/ServiceSettingsView.h"
#include "views/tray/TrayController.h"
#include "views/tray/TrayMenuPopup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using X11Test::clickWidget;
using X11Test::FrontApp;
using X11Test::waitUntil;
using X11Test::xdotool;

namespace {

const QString selectedText = QStringLiteral("Hello there");

QJsonObject answerOf(const QString &text)
{
    return StandInScript::stream({ StandInScript::send(StandInScript::roleEvent()),
                                   StandInScript::send(StandInScript::contentEvent(text)),
                                   StandInScript::send(StandInScript::doneEvent()) });
}

QString modelOf(const QJsonValue &request);

QJsonObject bodyOf(const QJsonValue &request)
{
    return QJsonDocument::fromJson(
               request.toObject().value(QStringLiteral("body")).toString().toUtf8())
        .object();
}

QString modelOf(const QJsonValue &request)
{
    return bodyOf(request).value(QStringLiteral("model")).toString();
}

template<typename T> T *visibleChild(const QWidget *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    T *child = parent->findChild<T *>(name);
    return child && child->isVisible() ? child : nullptr;
}

class ActionsSettingsX11Test : public InProcessProgramTest<>
{
protected:
    // Lines added to the settings file before the program starts.
    virtual QByteArray extraSettings() const { return {}; }
    // Runs just before the program starts.
    virtual void beforeLaunch() { }

    void SetUp() override
    {
        m_settingsPath = X11Test::settingsFilePath();
        prepare(QStringLiteral("sk-test-settings"),
                { QStringLiteral("--text"), selectedText, QStringLiteral("--select") },
                extraSettings());
        if (HasFatalFailure())
            return;
        beforeLaunch();
        launch();
    }

    ActionsSettingsWindowController &controller()
    {
        return m_app->actionsSettingsWindowController();
    }
    ActionsSettingsView *view() { return controller().view(); }
    ActionEditorView *editor() { return view() ? view()->editor() : nullptr; }

    void openFromThePopover()
    {
        m_app->delegate().showPopover();
        const QMenu &menu = m_app->delegate().trayController()->menu();
        ASSERT_TRUE(waitUntil([&] { return m_app->delegate().popover()->isShown(); }));
        const QAction *entry = X11Test::menuEntry(menu, QStringLiteral("Manage Actions..."));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        X11Test::pump(300);
        X11Test::clickMenuEntry(menu, *entry);
        ASSERT_TRUE(waitUntil([&] { return view() && view()->isVisible(); }));
        ASSERT_TRUE(waitUntil([&] { return view()->window()->isActiveWindow(); }));
        X11Test::pump(300);
    }

    void clickIn(const QWidget *parent, const QString &name)
    {
        QWidget *child = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (child = visibleChild<QWidget>(parent, name)); }))
            << qPrintable(name);
        clickWidget(child);
    }

    QString hotkeyBox()
    {
        const QLabel *box = visibleChild<QLabel>(editor(), QStringLiteral("hotkeyBox"));
        return box ? box->text() : QString();
    }

    // Waits for `count` requests and gives the last.
    QJsonObject lastRequest(int count)
    {
        EXPECT_TRUE(m_standIn.waitForRequests(count, 10s));
        const QJsonArray requests = m_standIn.requests();
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

    QString m_settingsPath;
};

TEST_F(ActionsSettingsX11Test, ARecordedActionIsSavedListedInThePopoverAndFiresAtOnce)
{
    openFromThePopover();
    X11Test::saveScreenshot(QStringLiteral("actions-window"));
    // The only window.
    ActionsSettingsView *shown = view();
    controller().showWindow();
    EXPECT_EQ(view(), shown);

    clickIn(view(), QStringLiteral("addActionButton"));
    ASSERT_TRUE(waitUntil([&] { return editor() && editor()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return editor()->window()->isActiveWindow(); }));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("editor-new"));
    clickIn(editor(), QStringLiteral("nameField"));
    xdotool({ QStringLiteral("type"), QStringLiteral("Shout") });
    clickIn(editor(), QStringLiteral("promptEditor"));
    xdotool({ QStringLiteral("type"), QStringLiteral("Shout: {text}") });

    // A combination another action uses reaches the recorder, not that action.
    clickIn(editor(), QStringLiteral("changeHotkeyButton"));
    ASSERT_TRUE(waitUntil([&] { return hotkeyBox() == QStringLiteral("Press keys..."); }));
    xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    ASSERT_TRUE(waitUntil([&] { return hotkeyBox() == QStringLiteral("Alt+Shift+E"); }))
        << qPrintable(hotkeyBox());
    EXPECT_EQ(editor()->hotkeyWarning(),
              QStringLiteral("\"Explain Selected Text\" already uses Alt+Shift+E: only the action "
                             "listed first will run."));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("editor-recorded-taken-combination"));
    EXPECT_EQ(m_app->explanationPopupController().panel(), nullptr) << "no action ran";
    EXPECT_TRUE(m_standIn.requests().isEmpty());

    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+k") });
    ASSERT_TRUE(waitUntil([&] { return hotkeyBox() == QStringLiteral("Ctrl+Alt+K"); }));
    EXPECT_TRUE(editor()->hotkeyWarning().isEmpty());
    clickIn(editor(), QStringLiteral("saveHotkeyButton"));
    ASSERT_TRUE(waitUntil([&] { return !editor()->isRecordingHotkey(); }));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("editor-filled"));
    clickIn(editor(), QStringLiteral("saveButton"));
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));

    ASSERT_EQ(view()->rows().size(), 4);
    const CustomAction saved = view()->rows().last()->action();
    EXPECT_EQ(saved.name, QStringLiteral("Shout"));
    EXPECT_EQ(saved.prompt, QStringLiteral("Shout: {text}"));
    EXPECT_EQ(saved.hotkey, (HotkeyCombo { 40, ModifierFlag::control | ModifierFlag::option }));
    EXPECT_EQ(view()->rows().last()->findChild<QWidget *>(QStringLiteral("defaultBadge")), nullptr);
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("actions-window-added"));
    // Saved at once, in the stored form.
    EXPECT_TRUE(SettingsFile(m_settingsPath)
                    .data(CustomActionManager::userDefaultsKey)
                    .value_or(QByteArray())
                    .contains("\"name\":\"Shout\""));

    clickIn(view(), QStringLiteral("doneButton"));
    ASSERT_TRUE(waitUntil([&] { return view() == nullptr; }));

    m_app->delegate().showPopover();
    ASSERT_TRUE(waitUntil([&] {
        return m_app->delegate().popover()->isShown()
            && X11Test::menuEntry(m_app->delegate().trayController()->menu(),
                                  QStringLiteral("Shout"));
    }));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("popover-with-new-action"));
    m_app->delegate().popover()->performClose();

    // From the other application, with the new combination: the grabs are back and follow.
    m_standIn.enqueue(answerOf(QStringLiteral("HELLO THERE")));
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300") });
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+k") });
    const QJsonObject request = lastRequest(1);
    EXPECT_EQ(bodyOf(request)
                  .value(QStringLiteral("messages"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QStringLiteral("content"))
                  .toString(),
              QStringLiteral("Shout: ") + selectedText);
    ASSERT_TRUE(waitUntil([&] { return m_app->explanationPopupController().panel() != nullptr; }));
    X11Test::pump(500);
    X11Test::saveScreenshot(QStringLiteral("new-action-fired"));
}

TEST_F(ActionsSettingsX11Test, EditingADefaultDropsItsBadgeAndDeletingAsksFirst)
{
    openFromThePopover();
    ActionRow *first = view()->rows().first();
    ASSERT_NE(first->findChild<QWidget *>(QStringLiteral("defaultBadge")), nullptr);
    EXPECT_FALSE(visibleChild<QWidget>(view(), QStringLiteral("restoreDefaultsButton")));
    clickIn(first, QStringLiteral("editButton"));
    ASSERT_TRUE(waitUntil([&] { return editor() && editor()->window()->isActiveWindow(); }));
    EXPECT_EQ(hotkeyBox(), QStringLiteral("Alt+Shift+E"));
    clickIn(editor(), QStringLiteral("nameField"));
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    xdotool({ QStringLiteral("type"), QStringLiteral("Explain briefly") });
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("editor-edit-default"));
    clickIn(editor(), QStringLiteral("saveButton"));
    ASSERT_TRUE(waitUntil([&] { return editor() == nullptr; }));

    first = view()->rows().first();
    EXPECT_EQ(first->action().name, QStringLiteral("Explain briefly"));
    EXPECT_EQ(first->action().id, CustomAction::explainTextID);
    EXPECT_EQ(first->findChild<QWidget *>(QStringLiteral("defaultBadge")), nullptr);
    EXPECT_TRUE(visibleChild<QWidget>(view(), QStringLiteral("restoreDefaultsButton")));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("actions-window-edited-default"));

    // Delete the translate action: "Cancel" keeps it, "Delete" removes it.
    ActionRow *translate = view()->rows()[2];
    ASSERT_EQ(translate->action().id, CustomAction::translateID);
    clickIn(translate, QStringLiteral("deleteButton"));
    ASSERT_TRUE(waitUntil([&] {
        return translate->deleteConfirmation() && translate->deleteConfirmation()->isVisible();
    }));
    EXPECT_EQ(translate->deleteConfirmation()->text(),
              QStringLiteral("Are you sure you want to delete \"Translate to English\"? This "
                             "action cannot be undone."));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("delete-confirmation"));
    clickIn(translate->deleteConfirmation(), QStringLiteral("cancelDeleteButton"));
    ASSERT_TRUE(waitUntil([&] { return !translate->deleteConfirmation(); }));
    EXPECT_EQ(view()->rows().size(), 3);

    clickIn(translate, QStringLiteral("deleteButton"));
    ASSERT_TRUE(waitUntil([&] { return translate->deleteConfirmation(); }));
    clickIn(translate->deleteConfirmation(), QStringLiteral("confirmDeleteButton"));
    ASSERT_TRUE(waitUntil([&] { return view()->rows().size() == 2; }));
    EXPECT_FALSE(m_app->customActionManager().getAction(CustomAction::translateID));

    // Both defaults come back at once; the edited one stays, after them.
    clickIn(view(), QStringLiteral("restoreDefaultsButton"));
    ASSERT_TRUE(waitUntil([&] { return view()->rows().size() == 4; }));
    EXPECT_FALSE(
        view()->findChild<QWidget *>(QStringLiteral("restoreDefaultsButton"))->isVisible());
    EXPECT_EQ(view()->rows().last()->action().name, QStringLiteral("Explain briefly"));

    // Escape closes the window; the next one is a fresh one.
    xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
    ASSERT_TRUE(waitUntil([&] { return view() == nullptr; }));
    controller().showWindow();
    ASSERT_TRUE(waitUntil([&] { return view() && view()->isVisible(); }));
    EXPECT_EQ(view()->editor(), nullptr);
}

TEST_F(ActionsSettingsX11Test, TheServiceFormRefusesBadValuesAndTheNextRequestUsesSavedOnes)
{
    const QString chatPath = QStringLiteral("/v1/chat/completions");
    const QString modelsPath = QStringLiteral("/v1/models");
    ChatStandIn local(ChatStandIn::Transport::plainHttp);
    ASSERT_TRUE(local.isRunning()) << qPrintable(local.errorString());
    QFile models(QStringLiteral(BRIMLARK_MODEL_FIXTURES "/ollama.json"));
    ASSERT_TRUE(models.open(QIODevice::ReadOnly));
    m_standIn.enqueue(StandInScript::json(200, models.readAll()), modelsPath);
    openFromThePopover();
    clickIn(view(), QStringLiteral("serviceButton"));
    ServiceSettingsView *form = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (form = view()->serviceSettings()) && form->window()->isActiveWindow(); }));
    auto *url = form->findChild<QLineEdit *>(QStringLiteral("baseURLField"));
    auto *model = form->findChild<QComboBox *>(QStringLiteral("modelField"));
    auto *save = form->findChild<QAbstractButton *>(QStringLiteral("saveButton"));
    EXPECT_EQ(url->text(), m_standIn.baseURL().toString());
    EXPECT_TRUE(model->currentText().isEmpty());
    EXPECT_EQ(model->lineEdit()->placeholderText(), QStringLiteral("gpt-4o-mini"));
    ASSERT_TRUE(waitUntil([&] { return model->count() == 3; }));
    ASSERT_EQ(m_standIn.requests(modelsPath).size(), 1);
    const QJsonValue modelsRequest = m_standIn.requests(modelsPath)[0];
    EXPECT_EQ(modelsRequest["headers"]["authorization"].toString(),
              QStringLiteral("Bearer sk-test-settings"));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("service-settings"));

    // The server's models, opened from the field's arrow and picked with a click.
    const QRect field = model->rect();
    X11Test::clickAt(model->mapToGlobal(QPoint(field.right() - 8, field.center().y())));
    ASSERT_TRUE(waitUntil([&] { return model->view()->isVisible(); }));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("service-settings-models"));
    const QModelIndex second = model->model()->index(1, 0);
    X11Test::clickAt(
        model->view()->viewport()->mapToGlobal(model->view()->visualRect(second).center()));
    ASSERT_TRUE(waitUntil([&] { return !model->view()->isVisible(); }));
    EXPECT_EQ(model->currentText(), QStringLiteral("qwen2.5-coder:7b"));
    EXPECT_FALSE(SettingsFile(m_settingsPath).stringValue(QStringLiteral("model")).has_value())
        << "nothing is saved before Save";

    clickWidget(url);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    xdotool({ QStringLiteral("type"), QStringLiteral("http://example.com/v1") });
    ASSERT_TRUE(waitUntil([&] { return url->text() == QStringLiteral("http://example.com/v1"); }));
    EXPECT_EQ(form->baseURLProblem(),
              QStringLiteral("The setting apiBaseURL is not usable: plain http:// is allowed only "
                             "for a server on this computer (localhost, 127.0.0.1 or ::1); use "
                             "https:// for example.com."));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(form->save()) << "nothing unusable is saved";
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("service-settings-refused"));
    EXPECT_EQ(SettingsFile(m_settingsPath).stringValue(QStringLiteral("apiBaseURL")),
              m_standIn.baseURL().toString());

    // A server that lists no models: the field says so and takes a typed name.
    local.enqueue(StandInScript::json(404, "{}"), modelsPath);
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    xdotool({ QStringLiteral("type"), local.baseURL().toString() });
    ASSERT_TRUE(waitUntil([&] { return !form->modelsProblem().isEmpty(); }, 10000));
    EXPECT_EQ(form->modelsProblem(),
              QStringLiteral("This server does not list its models (HTTP 404); type the name."));
    EXPECT_EQ(model->count(), 0);
    clickWidget(model->lineEdit());
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") });
    xdotool({ QStringLiteral("type"), QStringLiteral("test-model-2") });
    ASSERT_TRUE(waitUntil([&] { return model->currentText() == QStringLiteral("test-model-2"); }));
    EXPECT_TRUE(form->baseURLProblem().isEmpty());

    // The test asks the server as typed, before anything is saved.
    local.enqueue(StandInScript::json(200, R"({"choices": []})"));
    clickIn(form, QStringLiteral("testConnectionButton"));
    ASSERT_TRUE(waitUntil([&] { return form->testResult().has_value(); }, 10000));
    EXPECT_EQ(form->testResult(), TestResult::success()) << qPrintable(form->testResult()->message);
    ASSERT_EQ(local.requests(chatPath).size(), 1);
    EXPECT_EQ(modelOf(local.requests(chatPath)[0]), QStringLiteral("test-model-2"));
    EXPECT_TRUE(m_standIn.requests(chatPath).isEmpty());
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("service-settings-tested"));

    clickWidget(save);
    ASSERT_TRUE(waitUntil([&] { return view()->serviceSettings() == nullptr; }));
    SettingsFile stored(m_settingsPath);
    EXPECT_EQ(stored.stringValue(QStringLiteral("apiBaseURL")), local.baseURL().toString());
    EXPECT_EQ(stored.stringValue(QStringLiteral("model")), QStringLiteral("test-model-2"));
    EXPECT_EQ(stored.stringValue(QStringLiteral("caCertificates")), m_standIn.caCertificatesPath())
        << "other settings stay";
    clickIn(view(), QStringLiteral("doneButton"));
    ASSERT_TRUE(waitUntil([&] { return view() == nullptr; }));

    // The next run goes to the new server with the new model, without a restart.
    local.enqueue(answerOf(QStringLiteral("Hi.")));
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300") });
    xdotool({ QStringLiteral("key"), QStringLiteral("alt+shift+e") });
    ASSERT_TRUE(local.waitForRequests(3, 10s));
    ASSERT_EQ(local.requests(chatPath).size(), 2);
    EXPECT_EQ(modelOf(local.requests(chatPath)[1]), QStringLiteral("test-model-2"));
    EXPECT_EQ(local.requests(modelsPath).size(), 1);
    EXPECT_TRUE(m_standIn.requests(chatPath).isEmpty());
}

// Another program holds Alt+Shift+T system-wide before Brimlark starts.
class HeldHotkeyX11Test : public ActionsSettingsX11Test
{
protected:
    void beforeLaunch() override
    {
        m_holder = std::make_unique<FrontApp>(
            QStringList { QStringLiteral("--grab-hotkey"), QStringLiteral("17:655360") });
        ASSERT_TRUE(m_holder->isReady());
        m_logged = std::make_unique<LoggedMessages>(); // the line about the taken hotkey
    }

    std::unique_ptr<FrontApp> m_holder;
    std::unique_ptr<LoggedMessages> m_logged;
};

TEST_F(HeldHotkeyX11Test, EditingTheActionSaysSoAndQuittingWhileRecordingEndsCleanly)
{
    // The press never reaches us, so it cannot be typed into the recorder either; editing the
    // action that has it says why it does nothing.
    openFromThePopover();
    clickIn(view()->rows()[2], QStringLiteral("editButton"));
    ASSERT_TRUE(waitUntil([&] { return editor() && editor()->window()->isActiveWindow(); }));
    EXPECT_EQ(hotkeyBox(), QStringLiteral("Alt+Shift+T"));
    EXPECT_EQ(editor()->hotkeyWarning(),
              QStringLiteral("Another application already uses Alt+Shift+T: this hotkey will not "
                             "work while it does."));
    X11Test::pump(200);
    X11Test::saveScreenshot(QStringLiteral("editor-hotkey-held-elsewhere"));

    clickIn(editor(), QStringLiteral("changeHotkeyButton"));
    ASSERT_TRUE(waitUntil([&] { return editor()->isRecordingHotkey(); }));
    ASSERT_TRUE(m_app->hotkeyManager().isPaused());
    xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+k") });
    ASSERT_TRUE(waitUntil([&] { return hotkeyBox() == QStringLiteral("Ctrl+Alt+K"); }));
    EXPECT_TRUE(editor()->hotkeyWarning().isEmpty());
    // Quitting while recording: the editor goes before the hotkeys it paused.
    m_app->terminate();
    m_app.reset();
}

class UnreadableActionsX11Test : public ActionsSettingsX11Test
{
protected:
    QByteArray extraSettings() const override
    {
        return "hasInitializedDefaultActions = true\n"
               "hasUpdatedDefaultPrompts_v1.4 = true\n"
               "customActions = [{\"id\":\"not-a-uuid\",\"name\":\"Mine\"}]\n";
    }
};

TEST_F(UnreadableActionsX11Test, TheUserIsToldOnceWhatIsWrongAndWhereAndLosesNothing)
{
    const auto alerts = [] {
        QList<QMessageBox *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box->objectName() == "unreadableActionsAlert")
                found << box;
        }
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return alerts().size() == 1; }));
    QMessageBox *alert = alerts().first();
    EXPECT_TRUE(alert->text().startsWith(
        QStringLiteral("Brimlark could not read the actions saved in ") + m_settingsPath + ": "))
        << qPrintable(alert->text());
    EXPECT_EQ(alert->text().mid(alert->text().indexOf(QStringLiteral(".conf: ")) + 7),
              m_app->customActionManager().loadProblem());
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("under the key customActions")));
    X11Test::pump(300);
    X11Test::saveScreenshot(QStringLiteral("unreadable-actions-alert"));
    clickWidget(alert->button(QMessageBox::Ok));
    ASSERT_TRUE(waitUntil([&] { return alerts().isEmpty(); }));

    // The window offers the defaults; taking them keeps the user's list in the file.
    openFromThePopover();
    EXPECT_TRUE(view()->showsEmptyState());
    X11Test::saveScreenshot(QStringLiteral("actions-window-empty"));
    clickIn(view(), QStringLiteral("restoreDefaultActionsButton"));
    ASSERT_TRUE(waitUntil([&] { return view()->rows().size() == 3; }));
    EXPECT_EQ(SettingsFile(m_settingsPath).data(CustomActionManager::unreadableKey),
              QByteArray(R"([{"id":"not-a-uuid","name":"Mine"}])"));
    EXPECT_TRUE(alerts().isEmpty()) << "told once";
}

} // namespace
