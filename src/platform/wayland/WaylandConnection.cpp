#include "platform/wayland/WaylandConnection.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>

std::unique_ptr<WaylandConnection> WaylandConnection::connect()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    if (!connection->roundTrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display *display)
    : m_display(display)
    , m_registry(wl_display_get_registry(display))
{
    static const wl_registry_listener listener = { &onGlobal, &onGlobalRemove };
    wl_registry_add_listener(m_registry, &listener, this);
    m_notifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this,
                     &WaylandConnection::dispatch);
}

WaylandConnection::~WaylandConnection()
{
    m_notifier.reset();
    if (m_seat)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

quint32 WaylandConnection::globalVersion(const QByteArray &interface) const
{
    const auto found = m_globals.constFind(interface);
    return found == m_globals.constEnd() ? 0 : found->version;
}

void *WaylandConnection::bind(const wl_interface &interface, quint32 maxVersion) const
{
    const auto found = m_globals.constFind(QByteArray(interface.name));
    if (found == m_globals.constEnd())
        return nullptr;
    return wl_registry_bind(m_registry, found->name, &interface,
                            std::min(found->version, maxVersion));
}

QList<void *> WaylandConnection::bindAll(const wl_interface &interface, quint32 maxVersion) const
{
    QList<void *> proxies;
    const QByteArray name(interface.name);
    for (auto it = m_globals.constFind(name); it != m_globals.constEnd() && it.key() == name;
         ++it) {
        proxies.append(
            wl_registry_bind(m_registry, it->name, &interface, std::min(it->version, maxVersion)));
    }
    return proxies;
}

void WaylandConnection::flush()
{
    wl_display_flush(m_display);
}

bool WaylandConnection::roundTrip()
{
    return wl_display_roundtrip(m_display) >= 0;
}

void WaylandConnection::dispatch()
{
    if (wl_display_prepare_read(m_display) == 0)
        wl_display_read_events(m_display);
    if (wl_display_dispatch_pending(m_display) < 0) {
        // The compositor has gone or closed us for a protocol error: stop listening to a dead
        // socket rather than spin on it.
        m_notifier->setEnabled(false);
        return;
    }
    wl_display_flush(m_display);
}

void WaylandConnection::onGlobal(void *data, wl_registry *registry, uint32_t name,
                                 const char *interface, uint32_t version)
{
    auto *self = static_cast<WaylandConnection *>(data);
    const QByteArray interfaceName(interface);
    self->m_globals.insert(interfaceName, Global { name, version });
    if (interfaceName == wl_seat_interface.name && !self->m_seat) {
        self->m_seat = static_cast<wl_seat *>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
    }
}

void WaylandConnection::onGlobalRemove(void *data, wl_registry *, uint32_t name)
{
    auto *self = static_cast<WaylandConnection *>(data);
    for (auto it = self->m_globals.begin(); it != self->m_globals.end(); ++it) {
        if (it->name == name) {
            self->m_globals.erase(it);
            return;
        }
    }
}
