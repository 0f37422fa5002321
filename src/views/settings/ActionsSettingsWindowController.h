#pragma once

#include "views/settings/ActionEditorView.h"
#include "views/settings/ServiceSettingsView.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class ActionsSettingsView;
class CustomActionManager;
class DesktopWindows;
class PopupPanel;
class PointerPosition;

// Owns the actions window: a floating 480 × 500 panel near the pointer at the top of the
// screen. There is never more than one; it is released when closed and built afresh (no sheet
// open, placed again) the next time.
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

    static constexpr int edgeMargin = 10;

    explicit ActionsSettingsWindowController(Services services, QObject *parent = nullptr);
    ~ActionsSettingsWindowController() override;

    void setDesktopWindows(DesktopWindows *desktopWindows) { m_desktopWindows = desktopWindows; }
    // What the window's "Service..." changes; without it the button is not shown.
    void setServiceSettings(ServiceSettingsView::Services services);

    // Shows the window, or brings the one shown to the front.
    void showWindow();
    void closeWindow();

    PopupPanel *panel() const;
    ActionsSettingsView *view() const;

    // The panel's top-left corner: centred on the pointer, kept `edgeMargin` inside the left
    // and right edges of `visibleFrame` (the left one wins), its top `edgeMargin` below the top.
    static QPoint panelOrigin(QPoint pointer, const QRect &visibleFrame, QSize panelSize);

private:
    Services m_services;
    DesktopWindows *m_desktopWindows = nullptr;
    std::optional<ServiceSettingsView::Services> m_serviceSettings;
    QPointer<PopupPanel> m_panel;
    QPointer<ActionsSettingsView> m_view;
};
