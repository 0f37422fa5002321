#include "platform/wayland/WaylandWindowActivation.h"

#include "platform/wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <wayland-client.h>

namespace {

constexpr quint32 foreignToplevelVersion = 3;

// The app_id Qt gives our windows: the desktop file name, else the program's name.
QString ownAppId()
{
    const QString desktopFileName = QGuiApplication::desktopFileName();
    if (!desktopFileName.isEmpty())
        return desktopFileName;
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

} // namespace

std::unique_ptr<WaylandWindowActivation>
WaylandWindowActivation::create(WaylandConnection &connection)
{
    if (connection.globalVersion(zwlr_foreign_toplevel_manager_v1_interface.name) == 0
        || !connection.seat())
        return nullptr;
    auto *manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
        connection.bind(zwlr_foreign_toplevel_manager_v1_interface, foreignToplevelVersion));
    std::unique_ptr<WaylandWindowActivation> windows(
        new WaylandWindowActivation(connection, manager));
    // The windows there are now, with their states.
    connection.roundTrip();
    return windows;
}

WaylandWindowActivation::WaylandWindowActivation(WaylandConnection &connection,
                                                 zwlr_foreign_toplevel_manager_v1 *manager)
    : m_connection(connection)
    , m_manager(manager)
    , m_ownAppId(ownAppId())
{
    static const zwlr_foreign_toplevel_manager_v1_listener listener = { &onToplevel, &onFinished };
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

WaylandWindowActivation::~WaylandWindowActivation()
{
    for (const auto &[handle, id] : m_handleIds)
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_stop(m_manager);
    m_connection.flush();
}

std::optional<WindowActivation::Window> WaylandWindowActivation::focusedWindow() const
{
    if (m_lastActivated && isOpen(*m_lastActivated))
        return m_lastActivated;
    return std::nullopt;
}

bool WaylandWindowActivation::isOpen(Window window) const
{
    const Toplevel *toplevel = find(window);
    return toplevel != nullptr;
}

bool WaylandWindowActivation::hasFocus(Window window) const
{
    const Toplevel *toplevel = find(window);
    return toplevel && toplevel->isActivated;
}

void WaylandWindowActivation::activate(Window window)
{
    const Toplevel *toplevel = find(window);
    if (!toplevel)
        return;
    zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, m_connection.seat());
    m_connection.flush();
}

QStringList WaylandWindowActivation::windowClass(Window window) const
{
    const Toplevel *toplevel = find(window);
    return toplevel && !toplevel->appId.isEmpty() ? QStringList { toplevel->appId } : QStringList();
}

const WaylandWindowActivation::Toplevel *WaylandWindowActivation::find(Window window) const
{
    const auto found = m_toplevels.find(window);
    return found == m_toplevels.end() ? nullptr : &found->second;
}

bool WaylandWindowActivation::isOurs(const Toplevel &toplevel) const
{
    return toplevel.appId == m_ownAppId;
}

WaylandWindowActivation::Toplevel *
WaylandWindowActivation::toplevelOf(zwlr_foreign_toplevel_handle_v1 *handle)
{
    const auto id = m_handleIds.find(handle);
    if (id == m_handleIds.end())
        return nullptr;
    const auto found = m_toplevels.find(id->second);
    return found == m_toplevels.end() ? nullptr : &found->second;
}

void WaylandWindowActivation::onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                                         zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<WaylandWindowActivation *>(data);
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        &onTitle, &onAppId, &onOutput, &onOutput, &onState, &onDone, &onClosed, &onParent,
    };
    const Window id = self->m_nextId++;
    self->m_toplevels[id] = Toplevel { handle, id };
    self->m_handleIds[handle] = id;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

void WaylandWindowActivation::onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    auto *self = static_cast<WaylandWindowActivation *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    self->m_manager = nullptr;
}

void WaylandWindowActivation::onTitle(void *, zwlr_foreign_toplevel_handle_v1 *, const char *) { }

void WaylandWindowActivation::onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle,
                                      const char *appId)
{
    if (Toplevel *toplevel = static_cast<WaylandWindowActivation *>(data)->toplevelOf(handle))
        toplevel->appId = QString::fromUtf8(appId);
}

void WaylandWindowActivation::onOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) { }

void WaylandWindowActivation::onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle,
                                      wl_array *state)
{
    Toplevel *toplevel = static_cast<WaylandWindowActivation *>(data)->toplevelOf(handle);
    if (!toplevel)
        return;
    toplevel->isPendingActivated = false;
    const auto *values = static_cast<const quint32 *>(state->data);
    for (std::size_t index = 0; index < state->size / sizeof(quint32); ++index) {
        if (values[index] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
            toplevel->isPendingActivated = true;
    }
}

void WaylandWindowActivation::onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<WaylandWindowActivation *>(data);
    Toplevel *toplevel = self->toplevelOf(handle);
    if (!toplevel)
        return;
    // A toplevel's events come in groups, each closed by done.
    toplevel->isActivated = toplevel->isPendingActivated;
    if (toplevel->isActivated && !self->isOurs(*toplevel))
        self->m_lastActivated = toplevel->id;
}

void WaylandWindowActivation::onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<WaylandWindowActivation *>(data);
    // Gone for good: an identifier not known any more is a window that is not open.
    if (const auto id = self->m_handleIds.find(handle); id != self->m_handleIds.end()) {
        self->m_toplevels.erase(id->second);
        self->m_handleIds.erase(id);
    }
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

void WaylandWindowActivation::onParent(void *, zwlr_foreign_toplevel_handle_v1 *,
                                       zwlr_foreign_toplevel_handle_v1 *)
{ }
