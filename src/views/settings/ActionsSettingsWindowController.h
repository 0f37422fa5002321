#pragma once

#include "views/settings/ActionEditorView.h"
#include "views/settings/ServiceSettingsView.h"

#include <QObject>
#include <QPointer>

#include <optional>

class ActionsSettingsView;
class CustomActionManager;
class PointerPosition;

// Owns the actions window, which opens centred on the screen with the pointer. There is never
// more than one; it is released when closed and built afresh (no dialog open, placed again) the
// next time.
class ActionsSettingsWindowController : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CustomActionManager &actions;
        EventMonitors &eventMonitors;
        HotkeyManager &hotkeys;
        PointerPosition &pointerPosition;
    };

    explicit ActionsSettingsWindowController(Services services, QObject *parent = nullptr);
    ~ActionsSettingsWindowController() override;

    // What the window's "Service..." changes; without it the button is not shown.
    void setServiceSettings(ServiceSettingsView::Services services);

    // Shows the window, or brings the one shown to the front.
    void showWindow();
    void closeWindow();

    // The window while it is open.
    ActionsSettingsView *view() const;

private:
    Services m_services;
    std::optional<ServiceSettingsView::Services> m_serviceSettings;
    QPointer<ActionsSettingsView> m_view;
};
