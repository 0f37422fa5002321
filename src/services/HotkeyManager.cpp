#include "services/HotkeyManager.h"

#include "platform/HotkeyGrabs.h"
#include "services/CustomActionManager.h"
#include "utilities/Logging.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// "⌥⇧E (Alt+Shift+E) Explain Selected Text, ..." for the debug output.
QString describe(const QList<HotkeyGrab> &grabs)
{
    QStringList names;
    for (const HotkeyGrab &grab : grabs) {
        names << QStringLiteral("%1 (%2) %3")
                     .arg(grab.combo.displayString(),
                          grab.combo.linuxDisplayString(HotkeyCombo::Wording::english),
                          grab.description);
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

} // namespace

HotkeyManager::HotkeyManager(CustomActionManager &actionManager, EventMonitors &eventMonitors,
                             HotkeyGrabs &hotkeyGrabs, QObject *parent)
    : QObject(parent)
    , m_actionManager(actionManager)
    , m_eventMonitors(eventMonitors)
    , m_hotkeyGrabs(hotkeyGrabs)
{ }

HotkeyManager::~HotkeyManager()
{
    stopMonitoring();
}

std::optional<QUuid> HotkeyManager::matchingActionId(const QList<CustomAction> &actions,
                                                     quint16 keyCode, quint64 modifierFlags)
{
    for (const CustomAction &action : actions) {
        if (action.hotkey.keyCode == keyCode
            && ((action.hotkey.modifiers ^ modifierFlags) & hotkeyModifierMask) == 0)
            return action.id;
    }
    return std::nullopt;
}

void HotkeyManager::startMonitoring()
{
    stopMonitoring();
    m_isMonitoring = true;
    const QPointer<HotkeyManager> self(this);
    if (m_hotkeyGrabs.isAvailable()) {
        m_hotkeyGrabs.setPressHandler([self](const InputEvent &event) {
            if (self)
                self->handleKeyEvent(event);
        });
        m_hotkeyGrabs.setUnboundHandler([self] {
            if (self && self->onHotkeysUnbound)
                self->onHotkeysUnbound();
        });
        syncGrabs();
        m_actionsChanged = connect(&m_actionManager, &CustomActionManager::actionsChanged, this,
                                   &HotkeyManager::syncGrabs);
    } else {
        m_globalMonitor = m_eventMonitors.addGlobalMonitor(InputEventMask::keyDown,
                                                           [self](const InputEvent &event) {
                                                               if (self)
                                                                   self->handleKeyEvent(event);
                                                           });
    }
    m_localMonitor = m_eventMonitors.addLocalMonitor(
        InputEventMask::keyDown, [self](const InputEvent &event) -> std::optional<InputEvent> {
            if (self)
                self->handleKeyEvent(event);
            return event; // the key press still reaches the focused control
        });
}

void HotkeyManager::stopMonitoring()
{
    if (m_globalMonitor) {
        m_eventMonitors.removeMonitor(*m_globalMonitor);
        m_globalMonitor.reset();
    }
    if (m_localMonitor) {
        m_eventMonitors.removeMonitor(*m_localMonitor);
        m_localMonitor.reset();
    }
    if (m_isMonitoring && m_hotkeyGrabs.isAvailable()) {
        disconnect(m_actionsChanged);
        m_hotkeyGrabs.setGrabs({});
        m_hotkeyGrabs.setPressHandler({});
        m_hotkeyGrabs.setUnboundHandler({});
    }
    m_isMonitoring = false;
}

void HotkeyManager::pauseForRecording()
{
    if (m_pauseCount++ == 0 && m_isMonitoring && m_hotkeyGrabs.isAvailable())
        syncGrabs();
}

void HotkeyManager::resumeAfterRecording()
{
    if (m_pauseCount == 0)
        return;
    if (--m_pauseCount == 0 && m_isMonitoring && m_hotkeyGrabs.isAvailable())
        syncGrabs();
}

bool HotkeyManager::isHeldByAnotherApplication(const HotkeyCombo &combo)
{
    if (!m_hotkeyGrabs.isAvailable())
        return false;
    // Asking the server is the only way to know: grab it for a moment, then go back.
    const QList<HotkeyGrab> grabbed = wantedGrabs();
    const QList<HotkeyCombo> taken = m_hotkeyGrabs.setGrabs(grabbed + QList { HotkeyGrab(combo) });
    m_hotkeyGrabs.setGrabs(grabbed);
    return std::any_of(taken.cbegin(), taken.cend(), [&](const HotkeyCombo &each) {
        return each.keyCode == combo.keyCode
            && ((each.modifiers ^ combo.modifiers) & hotkeyModifierMask) == 0;
    });
}

QList<HotkeyGrab> HotkeyManager::wantedGrabs() const
{
    QList<HotkeyGrab> grabs;
    if (!m_isMonitoring || isPaused())
        return grabs;
    for (const CustomAction &action : m_actionManager.actions())
        grabs << HotkeyGrab(action.hotkey, action.id.toString(QUuid::WithoutBraces),
                            action.displayName());
    return grabs;
}

void HotkeyManager::syncGrabs()
{
    const QList<HotkeyGrab> wanted = wantedGrabs();
    qCDebug(lcHotkeys, "Grabbing the hotkeys: %ls", qUtf16Printable(describe(wanted)));
    const QList<HotkeyCombo> taken = m_hotkeyGrabs.setGrabs(wanted);
    for (const HotkeyCombo &combo : taken) {
        const QPair<quint16, quint64> key(combo.keyCode, combo.modifiers & hotkeyModifierMask);
        if (m_reportedTaken.contains(key))
            continue;
        m_reportedTaken.insert(key);
        qCWarning(lcHotkeys, "Hotkey %ls (%ls) is already taken by another application",
                  qUtf16Printable(combo.displayString()),
                  qUtf16Printable(combo.linuxDisplayString(HotkeyCombo::Wording::english)));
    }
}

void HotkeyManager::handleKeyEvent(const InputEvent &event)
{
    if (isPaused())
        return;
    const std::optional<QUuid> id =
        matchingActionId(m_actionManager.actions(), event.keyCode, event.modifierFlags);
    if (!id)
        return;
    qCDebug(lcHotkeys, "Hotkey pressed for the action %ls",
            qUtf16Printable(id->toString(QUuid::WithoutBraces)));
    // Never inside the monitor's handler: the callback reads the callback set when it runs.
    QTimer::singleShot(0, this, [this, id = *id] {
        if (onActionHotkeyPressed)
            onActionHotkeyPressed(id);
    });
}
