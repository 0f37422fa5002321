#include "services/ActionHotkeyRecorder.h"

#include "services/HotkeyManager.h"

#include <QPointer>
#include <QTimer>

namespace {
// The modifier keys themselves (Command, Shift, Caps Lock, Option, Control, their right-hand
// twins and Function) never count as the key of a combination.
constexpr quint16 firstModifierKeyCode = 54;
constexpr quint16 lastModifierKeyCode = 63;
} // namespace

ActionHotkeyRecorder::ActionHotkeyRecorder(EventMonitors &eventMonitors, HotkeyManager &hotkeys,
                                           QObject *parent)
    : QObject(parent)
    , m_eventMonitors(eventMonitors)
    , m_hotkeys(hotkeys)
{ }

ActionHotkeyRecorder::~ActionHotkeyRecorder()
{
    stopRecording();
}

std::optional<HotkeyCombo> ActionHotkeyRecorder::comboFromKeyPress(const InputEvent &event)
{
    const quint64 modifiers = event.modifierFlags & hotkeyModifierMask;
    if (event.type != InputEventType::keyDown || modifiers == 0)
        return std::nullopt;
    if (event.keyCode >= firstModifierKeyCode && event.keyCode <= lastModifierKeyCode)
        return std::nullopt;
    // A key we cannot name by position could never be grabbed: the hotkey would never fire.
    if (event.keyCode == KeyCode::unknown)
        return std::nullopt;
    return HotkeyCombo { event.keyCode, modifiers };
}

void ActionHotkeyRecorder::startRecording()
{
    setRecordedCombo(std::nullopt);
    if (m_eventMonitor)
        return;
    ++m_recording;
    if (!m_hasPausedHotkeys) {
        m_hotkeys.pauseForRecording();
        m_hasPausedHotkeys = true;
    }
    const QPointer<ActionHotkeyRecorder> self(this);
    const quint64 recording = m_recording;
    m_eventMonitor = m_eventMonitors.addLocalMonitor(
        InputEventMask::keyDown,
        [self, recording](const InputEvent &event) -> std::optional<InputEvent> {
            if (!self)
                return event;
            const std::optional<HotkeyCombo> combo = comboFromKeyPress(event);
            if (!combo)
                return event;
            // Published after the event has been handled, as a reader in the same event
            // cycle still expects the earlier value.
            QTimer::singleShot(0, self, [self, recording, combo] {
                if (self && self->isRecording() && self->m_recording == recording)
                    self->setRecordedCombo(combo);
            });
            return std::nullopt;
        });
}

void ActionHotkeyRecorder::stopRecording()
{
    if (m_eventMonitor) {
        m_eventMonitors.removeMonitor(*m_eventMonitor);
        m_eventMonitor.reset();
    }
    if (m_hasPausedHotkeys) {
        m_hotkeys.resumeAfterRecording();
        m_hasPausedHotkeys = false;
    }
    setRecordedCombo(std::nullopt);
}

void ActionHotkeyRecorder::setRecordedCombo(std::optional<HotkeyCombo> combo)
{
    m_recordedCombo = combo;
    Q_EMIT recordedComboChanged();
}
