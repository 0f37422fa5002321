#pragma once

#include "platform/WindowActivation.h"

#include <QString>

#include <map>
#include <memory>

class WaylandConnection;
struct wl_array;
struct wl_output;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

// The session's windows through wlroots' foreign-toplevel protocol (sway, Hyprland), which
// tells which one is activated and lets a client activate another.
class WaylandWindowActivation : public WindowActivation
{
public:
    // Null when the compositor does not list its windows.
    static std::unique_ptr<WaylandWindowActivation> create(WaylandConnection &connection);
    ~WaylandWindowActivation() override;

    QString unavailableReason() const override { return {}; }
    // The compositor gives a new window of ours (the popup) the focus unasked: the window of
    // another application that had it last.
    std::optional<Window> focusedWindow() const override;
    bool isOpen(Window window) const override;
    bool hasFocus(Window window) const override;
    void activate(Window window) override;
    QStringList windowClass(Window window) const override;
    // The data-control protocol does not name who reads the clipboard.
    bool isRequestorOf(Window, quint64) const override { return true; }

private:
    struct Toplevel
    {
        zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
        Window id = 0;
        QString appId {};
        bool isActivated = false;
        bool isPendingActivated = false;
    };

    WaylandWindowActivation(WaylandConnection &connection,
                            zwlr_foreign_toplevel_manager_v1 *manager);
    const Toplevel *find(Window window) const;
    Toplevel *toplevelOf(zwlr_foreign_toplevel_handle_v1 *handle);
    bool isOurs(const Toplevel &toplevel) const;

    static void onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *manager,
                           zwlr_foreign_toplevel_handle_v1 *handle);
    static void onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager);
    static void onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *title);
    static void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId);
    static void onOutput(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_output *output);
    static void onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_array *state);
    static void onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onParent(void *data, zwlr_foreign_toplevel_handle_v1 *handle,
                         zwlr_foreign_toplevel_handle_v1 *parent);

    WaylandConnection &m_connection;
    zwlr_foreign_toplevel_manager_v1 *m_manager;
    QString m_ownAppId;
    std::map<Window, Toplevel> m_toplevels;
    std::map<zwlr_foreign_toplevel_handle_v1 *, Window> m_handleIds;
    Window m_nextId = 1;
    std::optional<Window> m_lastActivated;
};
