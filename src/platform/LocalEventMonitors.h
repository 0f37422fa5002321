#pragma once

#include "platform/EventMonitors.h"
#include "platform/MonitorRegistry.h"

#include <QObject>

class QKeyEvent;

// Local monitors as an application-wide event filter: they see this program's key and mouse
// presses before any widget does, and can drop them. Works on every Qt platform.
class LocalEventMonitors : public QObject
{
    Q_OBJECT

public:
    explicit LocalEventMonitors(QObject *parent = nullptr);
    ~LocalEventMonitors() override;

    void addMonitor(MonitorToken token, quint64 mask, EventMonitors::LocalHandler handler);
    // Returns false when `token` is not one of these monitors.
    bool removeMonitor(MonitorToken token);

    // The monitors' view of a Qt key press: the key's ANSI key code and the modifier bits.
    static InputEvent inputEventFromKeyEvent(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MonitorRegistry<EventMonitors::LocalHandler> m_monitors;
};
