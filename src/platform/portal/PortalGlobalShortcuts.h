#pragma once

#include "platform/HotkeyGrabs.h"
#include "platform/portal/PortalSignalSubscription.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QDBusMessage;

// Hotkeys through the desktop portal's GlobalShortcuts interface: each grab becomes one shortcut
// of a session of ours, named after its action and offered with its combination as the preferred
// trigger; the desktop decides the trigger and reports its presses. The shortcuts go into
// CreateSession's options (all that KDE's backend reads before Plasma 6.1) and into BindShortcuts
// (where later ones take them), so a changed set is offered in a new session. Changes are
// offered together once the event loop runs again, and a portal that restarts gets the shortcuts
// again. Whatever the desktop leaves unbound is reported.
class PortalGlobalShortcuts : public QObject, public HotkeyGrabs
{
    Q_OBJECT

public:
    explicit PortalGlobalShortcuts(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~PortalGlobalShortcuts() override;

    // False when the portal's presses cannot be received: then no shortcut would ever fire.
    bool isAvailable() const override { return m_activated.isSubscribed(); }
    // The portal never says who else holds a combination: nothing is reported taken.
    QList<HotkeyCombo> setGrabs(const QList<HotkeyGrab> &grabs) override;
    void setPressHandler(PressHandler handler) override { m_pressHandler = std::move(handler); }
    void setUnboundHandler(UnboundHandler handler) override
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
    void createSession(const QList<HotkeyGrab> &grabs, const QString &token);
    void bind();
    void listShortcuts();
    void replaceSession();
    QDBusPendingCall closeSession();
    void forgetPortal();
    void acceptBound(const QSet<QString> &boundIds);
    void reportUnbound(const QString &problem);
    void handleActivated(const QDBusMessage &message);
    void handleShortcutsChanged(const QDBusMessage &message);
    void report(const QString &problem);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_portalWatcher;
    PortalSignalSubscription m_activated;
    PortalSignalSubscription m_shortcutsChanged;
    QTimer m_syncTimer;
    PressHandler m_pressHandler;
    UnboundHandler m_unboundHandler;
    QList<HotkeyGrab> m_wanted;
    // What the session was offered, answered or not, so that a refusal is not asked again
    // until the actions change.
    QList<HotkeyGrab> m_asked;
    // The identifiers of m_asked that the desktop left unbound, as last reported.
    QSet<QString> m_unbound;
    QString m_session;
    // The request or the Close in flight: nothing else goes out until it is answered.
    QPointer<QObject> m_pending;
};
