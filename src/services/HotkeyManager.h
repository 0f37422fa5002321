#pragma once

#include "models/CustomAction.h"
#include "platform/EventMonitors.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class CustomActionManager;
class HotkeyGrabs;
struct HotkeyGrab;

// Reports the action whose hotkey was pressed, anywhere on the desktop. It keeps no list of
// its own: every press is matched against the store's current actions.
//
// Where the platform has key grabs, each action's combination is grabbed, so the press goes to
// this program only (never also to the focused application) and the grabs take the global
// monitor's place; they follow the action list at once. Presses in our own windows reach the
// local monitor.
class HotkeyManager : public QObject
{
    Q_OBJECT

public:
    HotkeyManager(CustomActionManager &actionManager, EventMonitors &eventMonitors,
                  HotkeyGrabs &hotkeyGrabs, QObject *parent = nullptr);
    ~HotkeyManager() override;

    // (Re)installs the monitors and grabs; calling it again never leaves a second set.
    void startMonitoring();
    void stopMonitoring();

    // While a hotkey is being recorded no action fires and every grab is released, so the
    // combination being typed reaches the recorder even when an action already uses it.
    // Calls nest; the grabs come back with the last resume.
    void pauseForRecording();
    void resumeAfterRecording();
    bool isPaused() const { return m_pauseCount > 0; }

    // Whether another application holds `combo` system-wide, so that it could not be grabbed.
    // False where the platform has no grabs.
    bool isHeldByAnotherApplication(const HotkeyCombo &combo);

    // Called on the main thread, from the event queue, with the matched action's identifier.
    std::function<void(QUuid)> onActionHotkeyPressed;
    // Called on the main thread when the desktop left hotkeys unbound that it decides on later
    // (the GlobalShortcuts portal): their actions need the desktop's own shortcut settings.
    std::function<void()> onHotkeysUnbound;

    // The first action in list order with exactly this key code and exactly these Shift,
    // Control, Option and Command bits; other modifier bits are ignored on both sides.
    static std::optional<QUuid> matchingActionId(const QList<CustomAction> &actions,
                                                 quint16 keyCode, quint64 modifierFlags);

private:
    void handleKeyEvent(const InputEvent &event);
    void syncGrabs();
    QList<HotkeyGrab> wantedGrabs() const;

    CustomActionManager &m_actionManager;
    EventMonitors &m_eventMonitors;
    HotkeyGrabs &m_hotkeyGrabs;
    std::optional<MonitorToken> m_globalMonitor;
    std::optional<MonitorToken> m_localMonitor;
    QMetaObject::Connection m_actionsChanged;
    bool m_isMonitoring = false;
    int m_pauseCount = 0;
    // Combinations another application holds, reported once each.
    QSet<QPair<quint16, quint64>> m_reportedTaken;
};
