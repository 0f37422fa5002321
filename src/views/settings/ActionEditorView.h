#pragma once

#include "models/CustomAction.h"
#include "views/settings/HotkeyWarning.h"

#include <QDialog>

#include <functional>
#include <optional>

class ActionHotkeyRecorder;
class QCheckBox;
class CustomActionManager;
class EventMonitors;
class HotkeyManager;
class InputTypeButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dialog that creates a new action or changes one: name, hotkey (recorded by typing it),
// input kind (for selected text, whether the answer replaces it) and prompt. It never touches the
// store: "Save" (Return) hands the finished action to `onSave`; "Cancel", Escape and the window
// manager's close call `onCancel`. The presenter removes the editor in both; any recording stops
// when it goes.
class ActionEditorView : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        EventMonitors &eventMonitors;
        HotkeyManager &hotkeys;
        const CustomActionManager &actions;
    };

    static constexpr QSize defaultSize { 480, 580 };
    static constexpr int minimumWidth = 420;

    // `action`: the action to edit, or none for a new one. `parent`: the window it is over.
    ActionEditorView(std::optional<CustomAction> action, Services services,
                     QWidget *parent = nullptr);
    ~ActionEditorView() override;

    std::function<void(const CustomAction &)> onSave;
    std::function<void()> onCancel;

    bool isEditing() const { return m_action.has_value(); }
    bool isRecordingHotkey() const { return m_isRecordingHotkey; }
    HotkeyCombo hotkey() const { return m_hotkey; }
    // The hotkey box's text: the hotkey, or while recording the recorded one or "Press keys...".
    QString hotkeyDisplayString() const;
    QString hotkeyWarning() const;
    ActionHotkeyRecorder &hotkeyRecorder() { return *m_recorder; }

    // What the buttons do.
    void changeHotkey();
    void saveHotkey();
    void cancelHotkey();
    void save();
    void cancel();

public Q_SLOTS:
    // Escape and the window manager's close.
    void reject() override;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildFooter();
    QWidget *buildHotkeyRow();
    void setInputType(CustomAction::InputType inputType);
    void updateHotkeyRow();

    std::optional<CustomAction> m_action;
    HotkeyWarning m_warning;
    ActionHotkeyRecorder *m_recorder;
    HotkeyCombo m_hotkey { 18, ModifierFlag::option | ModifierFlag::shift };
    CustomAction::InputType m_inputType = CustomAction::InputType::textSelection;
    bool m_isRecordingHotkey = false;

    QLineEdit *m_nameField = nullptr;
    QLabel *m_hotkeyBox = nullptr;
    QPushButton *m_changeButton = nullptr;
    QPushButton *m_saveHotkeyButton = nullptr;
    QPushButton *m_cancelHotkeyButton = nullptr;
    QLabel *m_warningLabel = nullptr;
    InputTypeButton *m_textSelectionButton = nullptr;
    InputTypeButton *m_screenCaptureButton = nullptr;
    QCheckBox *m_replaceCheckBox = nullptr;
    QPlainTextEdit *m_promptEditor = nullptr;
    QPushButton *m_saveButton = nullptr;
};
