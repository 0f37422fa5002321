#include "views/settings/ActionEditorView.h"

#include "platform/PlatformServices.h"
#include "services/ActionHotkeyRecorder.h"
#include "services/CustomActionManager.h"
#include "services/HotkeyManager.h"
#include "support/CustomActionPrinting.h"
#include "support/FakeHotkeyGrabs.h"
#include "support/InMemoryPreferencesStore.h"
#include "views/settings/InputTypeButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr quint64 optionShift = ModifierFlag::option | ModifierFlag::shift;

class ActionEditorTest : public testing::Test
{
protected:
    ActionEditorTest()
        : m_actions(m_preferences)
    {
        qputenv("BRIMLARK_PLATFORM", "null");
        m_platform = PlatformServices::create();
        m_hotkeys =
            std::make_unique<HotkeyManager>(m_actions, m_platform->eventMonitors(), m_grabs);
        m_hotkeys->startMonitoring();
    }

    // A shown editor whose callbacks land in `m_saved` and `m_cancelled`.
    std::unique_ptr<ActionEditorView> editor(std::optional<CustomAction> action = std::nullopt)
    {
        auto view = std::make_unique<ActionEditorView>(
            action,
            ActionEditorView::Services { m_platform->eventMonitors(), *m_hotkeys, m_actions });
        view->onSave = [this](const CustomAction &saved) { m_saved << saved; };
        view->onCancel = [this] { ++m_cancelled; };
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    template<typename T> static T *child(const QWidget &view, const char *name)
    {
        T *found = view.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QString box(const QWidget &view) { return child<QLabel>(view, "hotkeyBox")->text(); }

    static void typeKey(QWidget &view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    InMemoryPreferencesStore m_preferences;
    CustomActionManager m_actions;
    std::unique_ptr<PlatformServices> m_platform;
    FakeHotkeyGrabs m_grabs;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    QList<CustomAction> m_saved;
    int m_cancelled = 0;
};

TEST_F(ActionEditorTest, ANewActionStartsEmptyWithAltShift1AndSavesWithItsRules)
{
    auto view = editor();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("New Action"));
    EXPECT_TRUE(child<QLineEdit>(*view, "nameField")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(*view, "nameField")->placeholderText(),
              QStringLiteral("Action name"));
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+1"));
    EXPECT_TRUE(child<InputTypeButton>(*view, "textSelectionButton")->isChecked());
    EXPECT_FALSE(child<InputTypeButton>(*view, "screenCaptureButton")->isChecked());
    auto *save = child<QPushButton>(*view, "saveButton");
    EXPECT_FALSE(save->isEnabled());
    save->click();
    EXPECT_TRUE(m_saved.isEmpty()) << "nothing is saved without a prompt";

    auto *prompt = child<QPlainTextEdit>(*view, "promptEditor");
    QTest::keyClicks(prompt, QStringLiteral("x"));
    EXPECT_TRUE(save->isEnabled());
    prompt->setPlainText(QStringLiteral("  Summarise: {text}\n"));
    child<InputTypeButton>(*view, "screenCaptureButton")->click();
    EXPECT_TRUE(child<InputTypeButton>(*view, "screenCaptureButton")->isChecked());
    EXPECT_FALSE(child<InputTypeButton>(*view, "textSelectionButton")->isChecked());
    save->click();
    save->click();

    ASSERT_EQ(m_saved.size(), 2);
    const CustomAction &saved = m_saved[0];
    EXPECT_EQ(saved.name, QStringLiteral("Untitled Action"));
    EXPECT_FALSE(saved.id.isNull());
    EXPECT_NE(saved.id, m_saved[1].id) << "each new action gets a fresh identifier";
    EXPECT_EQ(saved.hotkey, (HotkeyCombo { 18, optionShift }));
    EXPECT_EQ(saved.prompt, QStringLiteral("  Summarise: {text}\n")) << "never trimmed";
    EXPECT_EQ(saved.inputType, CustomAction::InputType::screenCapture);
    EXPECT_FALSE(saved.isDefault);

    // A name of blanks is not empty and stays.
    child<QLineEdit>(*view, "nameField")->setText(QStringLiteral("   "));
    save->click();
    EXPECT_EQ(m_saved.last().name, QStringLiteral("   "));
}

TEST_F(ActionEditorTest, EditingADefaultKeepsItsIdentityAndClearsIsDefault)
{
    auto view = editor(CustomAction::defaultTranslate);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Edit Action"));
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+T"));
    EXPECT_TRUE(view->hotkeyWarning().isEmpty()) << "its own hotkey is no conflict";
    child<QPushButton>(*view, "saveButton")->click();
    CustomAction expected = CustomAction::defaultTranslate;
    expected.isDefault = false;
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved[0], expected);
}

// Off by default; offered for selected text only, where it is kept with the action.
TEST_F(ActionEditorTest, TheReplaceOptionIsForSelectedTextOnly)
{
    auto view = editor();
    auto *option = child<QCheckBox>(*view, "replaceSelectionCheckBox");
    EXPECT_FALSE(option->isChecked());
    EXPECT_TRUE(option->isEnabled());
    child<QPlainTextEdit>(*view, "promptEditor")->setPlainText(QStringLiteral("Fix: {text}"));
    option->click();
    auto *save = child<QPushButton>(*view, "saveButton");
    save->click();
    child<InputTypeButton>(*view, "screenCaptureButton")->click();
    EXPECT_FALSE(option->isEnabled());
    save->click();
    child<InputTypeButton>(*view, "textSelectionButton")->click();
    EXPECT_TRUE(option->isEnabled());
    EXPECT_TRUE(option->isChecked()) << "the choice comes back with the input kind";
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_TRUE(m_saved[0].replacesSelection);
    EXPECT_FALSE(m_saved[1].replacesSelection) << "a screen region has no selection";

    CustomAction replacing = CustomAction::defaultTranslate;
    replacing.replacesSelection = true;
    auto edited = editor(replacing);
    EXPECT_TRUE(child<QCheckBox>(*edited, "replaceSelectionCheckBox")->isChecked());
    child<QPushButton>(*edited, "saveButton")->click();
    EXPECT_TRUE(m_saved.last().replacesSelection);
}

TEST_F(ActionEditorTest, RecordingTakesTheTypedCombinationOnlyWhenConfirmed)
{
    auto view = editor();
    auto *name = child<QLineEdit>(*view, "nameField");
    auto *change = child<QPushButton>(*view, "changeHotkeyButton");
    auto *saveHotkey = child<QPushButton>(*view, "saveHotkeyButton");
    auto *cancelHotkey = child<QPushButton>(*view, "cancelHotkeyButton");
    name->setFocus();

    change->click();
    EXPECT_EQ(box(*view), QStringLiteral("Press keys..."));
    EXPECT_FALSE(change->isVisible());
    EXPECT_FALSE(saveHotkey->isVisible());
    EXPECT_TRUE(cancelHotkey->isVisible());
    // Plain letters still reach the name field.
    typeKey(*view, Qt::Key_M);
    EXPECT_EQ(name->text(), QStringLiteral("m"));
    EXPECT_EQ(box(*view), QStringLiteral("Press keys..."));

    typeKey(*view, Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+A"));
    EXPECT_EQ(name->text(), QStringLiteral("m")) << "the recorded press is swallowed";
    EXPECT_TRUE(saveHotkey->isVisible());

    // The footer's Save while recording keeps the previous hotkey.
    child<QPlainTextEdit>(*view, "promptEditor")->setPlainText(QStringLiteral("{text}"));
    child<QPushButton>(*view, "saveButton")->click();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved[0].hotkey, (HotkeyCombo { 18, optionShift }));

    saveHotkey->click();
    EXPECT_FALSE(view->isRecordingHotkey());
    EXPECT_EQ(view->hotkey(), (HotkeyCombo { 0, optionShift }));
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+A"));

    change->click();
    typeKey(*view, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(box(*view), QStringLiteral("Ctrl+K"));
    cancelHotkey->click();
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+A"))
        << "cancel brings the previous hotkey back";
    typeKey(*view, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+A")) << "not recording any more";

    // The box grows with the words of the longest combinations.
    change->click();
    typeKey(*view, Qt::Key_Backspace,
            Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    const auto *hotkeyBox = child<QLabel>(*view, "hotkeyBox");
    EXPECT_EQ(hotkeyBox->text(), QStringLiteral("Ctrl+Alt+Shift+Super+Backspace"));
    EXPECT_GE(hotkeyBox->contentsRect().width(),
              hotkeyBox->fontMetrics().horizontalAdvance(hotkeyBox->text()));
}

TEST_F(ActionEditorTest, EscapeCancelsTheEditorEvenWhileRecordingAndRecordingStopsWithIt)
{
    auto view = editor();
    child<QPushButton>(*view, "changeHotkeyButton")->click();
    ASSERT_TRUE(view->hotkeyRecorder().isRecording());
    ASSERT_TRUE(m_hotkeys->isPaused());
    child<QLineEdit>(*view, "nameField")->setFocus();
    typeKey(*view, Qt::Key_Escape);
    EXPECT_EQ(m_cancelled, 1);
    view->hide();
    EXPECT_FALSE(view->hotkeyRecorder().isRecording());
    EXPECT_FALSE(m_hotkeys->isPaused()) << "the hotkeys are back once the editor is gone";

    // "Cancel", and the window manager's close.
    auto other = editor();
    child<QPushButton>(*other, "cancelButton")->click();
    other->close();
    EXPECT_EQ(m_cancelled, 3);
    EXPECT_TRUE(m_saved.isEmpty());
}

TEST_F(ActionEditorTest, WarnsAboutAHotkeyAnotherActionOrApplicationUses)
{
    m_grabs.heldElsewhere << HotkeyCombo { 40, ModifierFlag::control };
    auto view = editor();
    EXPECT_TRUE(view->hotkeyWarning().isEmpty());
    child<QPushButton>(*view, "changeHotkeyButton")->click();

    typeKey(*view, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(box(*view), QStringLiteral("Alt+Shift+E")) << "an action's combination is recorded";
    EXPECT_EQ(view->hotkeyWarning(),
              QStringLiteral("\"Explain Selected Text\" already uses Alt+Shift+E: only the action "
                             "listed first will run."));
    EXPECT_TRUE(view->findChild<QLabel *>(QStringLiteral("hotkeyWarning"))->isVisible());

    typeKey(*view, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(view->hotkeyWarning(),
              QStringLiteral("Another application already uses Ctrl+K: this hotkey will not "
                             "work while it does."));
    typeKey(*view, Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(view->hotkeyWarning().isEmpty());
    EXPECT_FALSE(view->findChild<QLabel *>(QStringLiteral("hotkeyWarning"))->isVisible());
    EXPECT_TRUE(m_grabs.grabbed.isEmpty()) << "probing leaves the paused grabs released";
}

} // namespace
