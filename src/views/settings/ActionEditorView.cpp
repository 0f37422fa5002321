#include "views/settings/ActionEditorView.h"

#include "services/ActionHotkeyRecorder.h"
#include "views/settings/InputTypeButton.h"
#include "views/settings/SettingsParts.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/Divider.h"
#include "views/widgets/MinimumSizeFollowsContent.h"
#include "views/widgets/ProminentButton.h"
#include "views/widgets/ReadingOrder.h"
#include "views/widgets/RoundedBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ActionEditorView::ActionEditorView(std::optional<CustomAction> action, Services services,
                                   QWidget *parent)
    : QDialog(parent)
    , m_action(std::move(action))
    , m_warning(services.actions, services.hotkeys)
    , m_recorder(new ActionHotkeyRecorder(services.eventMonitors, services.hotkeys, this))
{
    setObjectName(QStringLiteral("ActionEditorView"));
    setWindowTitle(isEditing() ? tr("Edit Action") : tr("New Action"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildForm(), 1);
    layout->addWidget(new Divider(this));
    layout->addWidget(buildFooter());
    resize(defaultSize);
    new MinimumSizeFollowsContent(*this, minimumWidth);

    if (m_action) {
        m_nameField->setText(m_action->displayName());
        m_promptEditor->setPlainText(m_action->prompt);
        m_inputType = m_action->inputType;
        m_hotkey = m_action->hotkey;
        m_replaceCheckBox->setChecked(m_action->replacesSelection);
    }
    setInputType(m_inputType);
    m_saveButton->setEnabled(!m_promptEditor->toPlainText().isEmpty());
    connect(m_recorder, &ActionHotkeyRecorder::recordedComboChanged, this,
            &ActionEditorView::updateHotkeyRow);
    updateHotkeyRow();
    // Each section's title before its field, as a screen reader reads them.
    ReadingOrder::followLayout(*this);
    // Typing starts with the name, for a new action and an edited one alike.
    m_nameField->setFocus();
}

ActionEditorView::~ActionEditorView()
{
    // The recorder is a child and outlives this part of the editor: its last change must not
    // reach a slot of an editor that is half destroyed.
    disconnect(m_recorder, nullptr, this, nullptr);
    m_recorder->stopRecording();
}

QWidget *ActionEditorView::buildForm()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("form"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form scrolls in a small window; Tab goes to its fields, which it scrolls into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    // A section's title is the access key of `buddy` (its body, when not given).
    const auto section = [&](const QString &title, QWidget *body, QWidget *below = nullptr,
                             QWidget *buddy = nullptr) {
        auto *column = new QVBoxLayout;
        column->setSpacing(6);
        QLabel *label = SettingsParts::sectionLabel(title, content);
        label->setBuddy(buddy ? buddy : body);
        column->addWidget(label);
        column->addWidget(body);
        if (below)
            column->addWidget(below);
        layout->addLayout(column);
    };

    m_nameField = new QLineEdit(content);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setPlaceholderText(tr("Action name"));
    section(tr("&Name"), m_nameField);

    m_warningLabel = SettingsParts::warningLabel(content);
    m_warningLabel->setObjectName(QStringLiteral("hotkeyWarning"));
    section(tr("Hotkey"), buildHotkeyRow(), m_warningLabel);

    auto *kinds = new QWidget(content);
    auto *kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->setSpacing(12);
    m_textSelectionButton =
        new InputTypeButton(tr("&Text Selection"), QStringLiteral("text.cursor"),
                            tr("Uses currently highlighted text from any application"), kinds);
    m_textSelectionButton->setObjectName(QStringLiteral("textSelectionButton"));
    m_screenCaptureButton =
        new InputTypeButton(tr("Sc&reen Capture"), QStringLiteral("camera.viewfinder"),
                            tr("Captures a screen region and extracts text using OCR"), kinds);
    m_screenCaptureButton->setObjectName(QStringLiteral("screenCaptureButton"));
    kindRow->addWidget(m_textSelectionButton, 1);
    kindRow->addWidget(m_screenCaptureButton, 1);
    connect(m_textSelectionButton, &InputTypeButton::clicked, this,
            [this] { setInputType(CustomAction::InputType::textSelection); });
    connect(m_screenCaptureButton, &InputTypeButton::clicked, this,
            [this] { setInputType(CustomAction::InputType::screenCapture); });
    // Transform actions (fix the grammar, translate) become one key press. Offered for selected
    // text only: a screen region has no selection to replace.
    m_replaceCheckBox =
        new QCheckBox(tr("R&eplace the selection when the answer is complete"), content);
    m_replaceCheckBox->setObjectName(QStringLiteral("replaceSelectionCheckBox"));
    m_replaceCheckBox->setToolTip(
        tr("The answer is pasted over the selected text as soon as it has arrived, and the "
           "popup closes; the application's Undo brings the text back"));
    section(tr("Input"), kinds, m_replaceCheckBox);

    auto *promptBox = new RoundedBox(6, DesktopStyle::textBackground, content);
    promptBox->setFixedHeight(140);
    auto *promptLayout = new QVBoxLayout(promptBox);
    promptLayout->setContentsMargins(4, 4, 4, 4);
    m_promptEditor = new QPlainTextEdit(promptBox);
    m_promptEditor->setObjectName(QStringLiteral("promptEditor"));
    // Its title is no sibling of the editor's, so Qt cannot name the editor after it.
    m_promptEditor->setAccessibleName(QStringLiteral("Prompt"));
    m_promptEditor->setFont(DesktopStyle::systemFont(13));
    m_promptEditor->setFrameShape(QFrame::NoFrame);
    m_promptEditor->setTabChangesFocus(true);
    promptLayout->addWidget(m_promptEditor);
    connect(m_promptEditor, &QPlainTextEdit::textChanged, this,
            [this] { m_saveButton->setEnabled(!m_promptEditor->toPlainText().isEmpty()); });
    auto *hint = SettingsParts::sectionLabel(
        tr("Use {text} where the selected text should be inserted"), content);
    hint->setFont(DesktopStyle::systemFont(11));
    section(tr("&Prompt"), promptBox, hint, m_promptEditor);

    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

QWidget *ActionEditorView::buildHotkeyRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *box = new RoundedBox(6, DesktopStyle::textBackground, row);
    // As wide as the combination in words needs ("Ctrl+Alt+Shift+Super+Backspace").
    box->setFixedHeight(28);
    box->setMinimumWidth(100);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(10, 0, 10, 0);
    m_hotkeyBox = new QLabel(box);
    m_hotkeyBox->setObjectName(QStringLiteral("hotkeyBox"));
    m_hotkeyBox->setAlignment(Qt::AlignCenter);
    m_hotkeyBox->setFont(DesktopStyle::systemFont(14, QFont::Medium));
    boxLayout->addWidget(m_hotkeyBox);
    layout->addWidget(box);

    m_changeButton = SettingsParts::smallButton(tr("C&hange"), row);
    m_changeButton->setObjectName(QStringLiteral("changeHotkeyButton"));
    // No access keys while recording: Alt and a letter are then the hotkey being recorded.
    m_saveHotkeyButton = new ProminentButton(tr("Save"), row);
    m_saveHotkeyButton->setObjectName(QStringLiteral("saveHotkeyButton"));
    m_cancelHotkeyButton = SettingsParts::smallButton(tr("Cancel"), row);
    m_cancelHotkeyButton->setObjectName(QStringLiteral("cancelHotkeyButton"));
    for (QPushButton *button : { m_changeButton, m_saveHotkeyButton, m_cancelHotkeyButton }) {
        // Buttons keep the focus away: a Space typed while recording must not press them.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(m_changeButton, &QPushButton::clicked, this, &ActionEditorView::changeHotkey);
    connect(m_saveHotkeyButton, &QPushButton::clicked, this, &ActionEditorView::saveHotkey);
    connect(m_cancelHotkeyButton, &QPushButton::clicked, this, &ActionEditorView::cancelHotkey);
    return row;
}

QWidget *ActionEditorView::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addStretch();
    auto *cancelButton = SettingsParts::smallButton(tr("&Cancel"), footer);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(cancelButton);
    m_saveButton = new ProminentButton(tr("&Save"), footer);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    layout->addWidget(m_saveButton);
    connect(cancelButton, &QPushButton::clicked, this, &ActionEditorView::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &ActionEditorView::save);
    return footer;
}

QString ActionEditorView::hotkeyDisplayString() const
{
    if (!m_isRecordingHotkey)
        return m_hotkey.linuxDisplayString();
    if (const auto recorded = m_recorder->recordedCombo())
        return recorded->linuxDisplayString();
    return tr("Press keys...");
}

QString ActionEditorView::hotkeyWarning() const
{
    return m_warningLabel->text();
}

void ActionEditorView::changeHotkey()
{
    m_isRecordingHotkey = true;
    m_recorder->startRecording();
    updateHotkeyRow();
}

void ActionEditorView::saveHotkey()
{
    if (const auto recorded = m_recorder->recordedCombo())
        m_hotkey = *recorded;
    m_recorder->stopRecording();
    m_isRecordingHotkey = false;
    updateHotkeyRow();
}

void ActionEditorView::cancelHotkey()
{
    m_recorder->stopRecording();
    m_isRecordingHotkey = false;
    updateHotkeyRow();
}

void ActionEditorView::save()
{
    const QString prompt = m_promptEditor->toPlainText();
    if (prompt.isEmpty())
        return;
    QString name = m_nameField->text();
    // A default's name, shown in the user's language, is kept as stored unless it was changed:
    // commands bound to `brimlark --action NAME` go on finding it.
    if (m_action && name == m_action->displayName())
        name = m_action->name;
    // A recording not confirmed with the hotkey row's "Save" is not used.
    const CustomAction saved { m_action ? m_action->id : QUuid::createUuid(),
                               name.isEmpty() ? tr("Untitled Action") : name,
                               m_hotkey,
                               prompt,
                               m_inputType,
                               false,
                               m_inputType == CustomAction::InputType::textSelection
                                   && m_replaceCheckBox->isChecked() };
    if (onSave)
        onSave(saved);
}

void ActionEditorView::cancel()
{
    if (onCancel)
        onCancel();
}

void ActionEditorView::reject()
{
    cancel();
}

void ActionEditorView::setInputType(CustomAction::InputType inputType)
{
    m_inputType = inputType;
    m_textSelectionButton->setChecked(inputType == CustomAction::InputType::textSelection);
    m_screenCaptureButton->setChecked(inputType == CustomAction::InputType::screenCapture);
    m_replaceCheckBox->setEnabled(inputType == CustomAction::InputType::textSelection);
}

void ActionEditorView::updateHotkeyRow()
{
    const std::optional<HotkeyCombo> recorded = m_recorder->recordedCombo();
    m_hotkeyBox->setText(hotkeyDisplayString());
    QPalette palette = m_hotkeyBox->palette();
    palette.setColor(QPalette::WindowText,
                     m_isRecordingHotkey ? DesktopStyle::secondaryText(this->palette())
                                         : DesktopStyle::primaryText(this->palette()));
    m_hotkeyBox->setPalette(palette);

    const std::optional<HotkeyCombo> shown =
        m_isRecordingHotkey ? recorded : std::optional(m_hotkey);
    m_hotkeyBox->setToolTip(shown ? QString()
                                  : tr("Hold Shift, Ctrl, Alt or Super and press a key"));
    const QString warning =
        shown ? m_warning.warningFor(*shown, m_action ? m_action->id : QUuid()) : QString();
    m_warningLabel->setText(warning);
    m_warningLabel->setVisible(!warning.isEmpty());

    m_changeButton->setVisible(!m_isRecordingHotkey);
    m_saveHotkeyButton->setVisible(m_isRecordingHotkey && recorded.has_value());
    m_cancelHotkeyButton->setVisible(m_isRecordingHotkey);
    // While recording, Return takes the recorded combination (once there is one) rather than
    // saving the action with the old one.
    m_saveHotkeyButton->setDefault(m_isRecordingHotkey);
    m_saveButton->setDefault(!m_isRecordingHotkey);
}

void ActionEditorView::hideEvent(QHideEvent *event)
{
    // No key press may be swallowed once the editor is off screen.
    m_recorder->stopRecording();
    m_isRecordingHotkey = false;
    updateHotkeyRow();
    QWidget::hideEvent(event);
}
