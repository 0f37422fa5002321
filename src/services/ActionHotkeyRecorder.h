#pragma once

#include "models/CustomAction.h"
#include "platform/EventMonitors.h"

#include <QObject>

#include <optional>

class HotkeyManager;

// Captures one key combination typed into this program's windows while the action editor
// records a hotkey. A press with Shift, Control, Alt or Super is taken and swallowed; any other
// press reaches its widget as usual. The last taken press wins.
//
// The action hotkeys are paused while recording: their grabs would otherwise catch a
// combination that an action already uses before it reaches this program's windows, and run
// the action instead.
class ActionHotkeyRecorder : public QObject
{
    Q_OBJECT

public:
    ActionHotkeyRecorder(EventMonitors &eventMonitors, HotkeyManager &hotkeys,
                         QObject *parent = nullptr);
    // Stops a recording under way, so no key press is swallowed after the recorder is gone.
    ~ActionHotkeyRecorder() override;

    // Clears the recorded combination and starts taking key presses.
    void startRecording();
    // Stops taking key presses and clears the recorded combination; harmless when idle.
    void stopRecording();
    bool isRecording() const { return m_eventMonitor.has_value(); }

    // The last combination taken in the current recording.
    std::optional<HotkeyCombo> recordedCombo() const { return m_recordedCombo; }

    // The combination a key press records, or none when the press is let through: it needs
    // one of the four hotkey modifiers (the others are dropped) and a key that is neither a
    // modifier key nor one without a place in the key-code space.
    static std::optional<HotkeyCombo> comboFromKeyPress(const InputEvent &event);

Q_SIGNALS:
    void recordedComboChanged();

private:
    void setRecordedCombo(std::optional<HotkeyCombo> combo);

    EventMonitors &m_eventMonitors;
    HotkeyManager &m_hotkeys;
    std::optional<MonitorToken> m_eventMonitor;
    bool m_hasPausedHotkeys = false;
    std::optional<HotkeyCombo> m_recordedCombo;
    // Tells a queued assignment from an earlier recording, which must not land in this one.
    quint64 m_recording = 0;
};
