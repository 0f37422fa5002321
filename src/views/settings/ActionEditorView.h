#pragma once

#include "models/CustomAction.h"
#include "views/settings/HotkeyWarning.h"
#include "views/widgets/CardBackdrop.h"

#include <QWidget>

#include <functional>
#include <optional>

class ActionHotkeyRecorder;
class CustomActionManager;
class EventMonitors;
class HotkeyManager;
class InputTypeButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The form that creates a new action or changes one: name, hotkey (recorded by typing it),
// input kind and prompt. It never touches the store: "Save" hands the finished action to
// `onSave`; the close button, "Cancel" and Escape call `onCancel`. The presenter removes the
// editor in both; any recording stops when it goes.
class ActionEditorView : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        EventMonitors &eventMonitors;
        HotkeyManager &hotkeys;
        const CustomActionManager &actions;
    };

    static constexpr QSize editorSize { 480, 580 };
    static constexpr qreal cornerRadius = 12;

    // `action`: the action to edit, or none for a new one.
    ActionEditorView(std::optional<CustomAction> action, Services services,
                     CardBackdrop::Kind backdrop, QWidget *parent = nullptr);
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildForm();
    QWidget *buildFooter();
    QWidget *buildHotkeyRow();
    void setInputType(CustomAction::InputType inputType);
    void updateHotkeyRow();

    std::optional<CustomAction> m_action;
    CardBackdrop m_backdrop;
    HotkeyWarning m_warning;
    ActionHotkeyRecorder *m_recorder;
    HotkeyCombo m_hotkey { 18, ModifierFlag::option | ModifierFlag::shift };
    CustomAction::InputType m_inputType = CustomAction::InputType::textSelection;
    bool m_isRecordingHotkey = false;

    QWidget *m_header = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_hotkeyBox = nullptr;
    QPushButton *m_changeButton = nullptr;
    QPushButton *m_saveHotkeyButton = nullptr;
    QPushButton *m_cancelHotkeyButton = nullptr;
    QLabel *m_warningLabel = nullptr;
    InputTypeButton *m_textSelectionButton = nullptr;
    InputTypeButton *m_screenCaptureButton = nullptr;
    QPlainTextEdit *m_promptEditor = nullptr;
    QPushButton *m_saveButton = nullptr;
};
