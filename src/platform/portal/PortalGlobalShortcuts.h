#pragma once

#include "platform/HotkeyGrabs.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class GlobalShortcutsPortalSignals;
class PortalRequest;
class QDBusObjectPath;

// Hotkeys through the desktop portal's GlobalShortcuts interface: each grab becomes one shortcut
// of a session of ours, named after its action and offered with its combination as the preferred
// trigger; the desktop decides the trigger and reports its presses. Changes are bound together
// once the event loop runs again, and a portal that restarts gets the shortcuts again.
class PortalGlobalShortcuts : public QObject, public HotkeyGrabs
{
    Q_OBJECT

public:
    explicit PortalGlobalShortcuts(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~PortalGlobalShortcuts() override;

    bool isAvailable() const override { return true; }
    // The portal never says who else holds a combination: nothing is reported taken.
    QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &grabs) override;
    void setPressHandler(PressHandler handler) override { m_handler = std::move(handler); }
    void setUnboundHandler(std::function<void()> handler) override
    {
        m_unboundHandler = std::move(handler);
    }
    // A short-lived shortcut would ask the user each time: there are none here.
    std::unique_ptr<ScopedGrab> grabWhileHeld(const HotkeyCombo &, PressHandler) override
    {
        return nullptr;
    }

private:
    void sync();
    void createSession();
    void bind(const QList<HotkeyGrab> &grabs);
    void closeSession();
    void forgetPortal();
    void handleActivated(const QDBusObjectPath &sessionHandle, const QString &shortcutId);
    void report(const QString &problem);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_portalWatcher;
    std::unique_ptr<GlobalShortcutsPortalSignals> m_signals;
    QTimer m_syncTimer;
    PressHandler m_handler;
    std::function<void()> m_unboundHandler;
    QList<HotkeyGrab> m_wanted;
    // What the last bind asked for, answered or not, so that a refusal is not asked again
    // until the actions change.
    QList<HotkeyGrab> m_asked;
    QList<HotkeyGrab> m_bound;
    QString m_session;
    QPointer<PortalRequest> m_pending;
};
