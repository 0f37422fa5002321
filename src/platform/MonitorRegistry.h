#pragma once

#include "platform/EventMonitors.h"

#include <map>
#include <vector>

// Installed monitors of one kind, by token, and the delivery of an event to those whose mask
// covers it, in the order of installation.
template<typename Handler> class MonitorRegistry
{
public:
    void add(MonitorToken token, quint64 mask, Handler handler)
    {
        m_monitors[token] = Monitor { mask, std::move(handler) };
    }
    // Returns false when `token` is none of these monitors.
    bool remove(MonitorToken token) { return m_monitors.erase(token) > 0; }
    bool isEmpty() const { return m_monitors.empty(); }

    // Calls `deliver(handler)` for each matching monitor until it returns false (the event was
    // dropped); returns false then. A handler may add or remove monitors, its own included.
    template<typename Deliver> bool deliver(InputEventType type, Deliver &&deliver) const
    {
        const quint64 bit = quint64(1) << static_cast<int>(type);
        std::vector<MonitorToken> tokens;
        for (const auto &[token, monitor] : m_monitors) {
            if (monitor.mask & bit)
                tokens.push_back(token);
        }
        for (MonitorToken token : tokens) {
            const auto found = m_monitors.find(token);
            if (found == m_monitors.end())
                continue;
            // A copy: the handler may remove its own monitor while it runs.
            const Handler handler = found->second.handler;
            if (!deliver(handler))
                return false;
        }
        return true;
    }

private:
    struct Monitor
    {
        quint64 mask;
        Handler handler;
    };

    std::map<MonitorToken, Monitor> m_monitors;
};
