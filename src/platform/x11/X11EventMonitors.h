#pragma once

#include "platform/EventMonitors.h"
#include "platform/LocalEventMonitors.h"
#include "platform/MonitorRegistry.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ModifierMap.h"

// Global monitors over XInput2 raw events of the master devices, which report every key and
// button press on the display whichever client it goes to; local monitors as an event filter.
class X11EventMonitors : public EventMonitors
{
public:
    explicit X11EventMonitors(X11Connection &connection);
    ~X11EventMonitors() override;

    std::optional<MonitorToken> addGlobalMonitor(quint64 mask, GlobalHandler handler) override;
    std::optional<MonitorToken> addLocalMonitor(quint64 mask, LocalHandler handler) override;
    void removeMonitor(MonitorToken token) override;

private:
    bool selectRawEvents(bool enable);
    bool handleEvent(xcb_generic_event_t *event);
    void deliver(const InputEvent &event);

    X11Connection &m_connection;
    LocalEventMonitors m_local;
    MonitorRegistry<GlobalHandler> m_global;
    MonitorToken m_nextToken = 1;
    bool m_selected = false;
    X11ModifierMap m_modifierMap;
    // Raw events carry no modifier state: follow the keys in event order.
    X11ModifierMap::KeySet m_keysDown;
    X11EventListener m_listener;
};
