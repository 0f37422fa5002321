#pragma once

#include "platform/EventMonitors.h"
#include "platform/PointerPosition.h"

#include <map>

// Event monitors that tests drive by hand: fire an event and every installed monitor whose
// mask matches sees it, as the platform would deliver it.
class FakeEventMonitors : public EventMonitors
{
public:
    std::optional<MonitorToken> addGlobalMonitor(quint64 mask, GlobalHandler handler) override
    {
        if (refuseRegistrations)
            return std::nullopt;
        const MonitorToken token = m_nextToken++;
        m_monitors[token] = { mask, std::move(handler), {} };
        return token;
    }

    std::optional<MonitorToken> addLocalMonitor(quint64 mask, LocalHandler handler) override
    {
        if (refuseRegistrations)
            return std::nullopt;
        const MonitorToken token = m_nextToken++;
        m_monitors[token] = { mask, {}, std::move(handler) };
        return token;
    }

    void removeMonitor(MonitorToken token) override { m_monitors.erase(token); }

    // An event that another application received.
    void fireGlobal(const InputEvent &event)
    {
        const auto monitors = m_monitors; // handlers may remove monitors
        for (const auto &[token, monitor] : monitors) {
            if (monitor.global && matches(monitor.mask, event))
                monitor.global(event);
        }
    }

    // An event of this application; returns what reaches the focused widget, if anything.
    std::optional<InputEvent> fireLocal(const InputEvent &event)
    {
        std::optional<InputEvent> current = event;
        const auto monitors = m_monitors;
        for (const auto &[token, monitor] : monitors) {
            if (current && monitor.local && matches(monitor.mask, *current))
                current = monitor.local(*current);
        }
        return current;
    }

    int globalCount(quint64 mask) const { return count(mask, true); }
    int localCount(quint64 mask) const { return count(mask, false); }
    int total() const { return int(m_monitors.size()); }

    bool refuseRegistrations = false;

private:
    struct Monitor
    {
        quint64 mask;
        GlobalHandler global;
        LocalHandler local;
    };

    static bool matches(quint64 mask, const InputEvent &event)
    {
        return mask & (quint64(1) << int(event.type));
    }

    int count(quint64 mask, bool global) const
    {
        int n = 0;
        for (const auto &[token, monitor] : m_monitors)
            n += (monitor.mask == mask && bool(monitor.global) == global) ? 1 : 0;
        return n;
    }

    std::map<MonitorToken, Monitor> m_monitors;
    MonitorToken m_nextToken = 1;
};

class FakePointerPosition : public PointerPosition
{
public:
    QPoint position() const override { return point; }
    QPoint point { 100, 100 };
};

inline InputEvent keyDown(quint16 keyCode)
{
    return { InputEventType::keyDown, keyCode, 0 };
}

inline InputEvent leftMouseDown()
{
    return { InputEventType::leftMouseDown, 0, 0 };
}
