#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>

#include <memory>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;

// A Wayland connection of our own beside Qt's: the protocols the backend speaks are ones Qt 6.4
// does not bind, and our own queue keeps their events out of Qt's dispatch. Events are read and
// dispatched on the main thread whenever the socket has data.
class WaylandConnection : public QObject
{
    Q_OBJECT

public:
    // Null when no compositor answers on WAYLAND_DISPLAY.
    static std::unique_ptr<WaylandConnection> connect();
    ~WaylandConnection() override;

    wl_display *display() const { return m_display; }
    // The first seat, or null when the compositor announces none.
    wl_seat *seat() const { return m_seat; }
    // The version of a global interface the compositor announces, 0 when it announces none.
    quint32 globalVersion(const QByteArray &interface) const;
    // Binds the global `interface` at min(its version, `maxVersion`); null when it is absent.
    void *bind(const struct wl_interface &interface, quint32 maxVersion) const;
    // Binds every global of `interface` (there is one per output, for example).
    QList<void *> bindAll(const struct wl_interface &interface, quint32 maxVersion) const;

    // Sends what is queued to the compositor.
    void flush();
    // Waits until the compositor has handled every request sent so far and its answers have
    // been dispatched; false when the connection is broken.
    bool roundTrip();

private:
    struct Global
    {
        quint32 name;
        quint32 version;
    };

    explicit WaylandConnection(wl_display *display);
    void dispatch();

    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version);
    static void onGlobalRemove(void *data, wl_registry *registry, uint32_t name);

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    QMultiMap<QByteArray, Global> m_globals;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
