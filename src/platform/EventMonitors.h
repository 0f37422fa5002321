#pragma once

#include "platform/InputEvent.h"

#include <functional>
#include <optional>

using MonitorToken = quint64;

// Global observation and local interception of key and mouse presses. Handlers run on the main
// thread, one event at a time.
class EventMonitors
{
public:
    using GlobalHandler = std::function<void(const InputEvent &)>;
    // Returns the event to let it continue, or std::nullopt to drop it.
    using LocalHandler = std::function<std::optional<InputEvent>(const InputEvent &)>;

    virtual ~EventMonitors() = default;

    // Sees matching events delivered to other applications; cannot change or stop them.
    // Returns std::nullopt when the monitor could not be installed.
    virtual std::optional<MonitorToken> addGlobalMonitor(quint64 mask, GlobalHandler handler) = 0;
    // Sees matching events of this application before they are dispatched.
    virtual std::optional<MonitorToken> addLocalMonitor(quint64 mask, LocalHandler handler) = 0;
    // After this the handler is not called again. Unknown tokens are ignored.
    virtual void removeMonitor(MonitorToken token) = 0;
};
