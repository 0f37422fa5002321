#include "views/settings/ActionsSettingsWindowController.h"

#include "platform/PointerPosition.h"
#include "views/settings/ActionsSettingsView.h"
#include "views/widgets/WindowPlacement.h"

ActionsSettingsWindowController::ActionsSettingsWindowController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

ActionsSettingsWindowController::~ActionsSettingsWindowController()
{
    // At once, not later: an editor in it stops recording while the hotkeys still exist.
    delete m_view.data();
}

ActionsSettingsView *ActionsSettingsWindowController::view() const
{
    return m_view;
}

void ActionsSettingsWindowController::setServiceSettings(ServiceSettingsView::Services services)
{
    m_serviceSettings.reset();
    m_serviceSettings.emplace(services);
    if (m_view)
        m_view->setServiceSettings(m_serviceSettings);
}

void ActionsSettingsWindowController::showWindow()
{
    if (m_view) {
        m_view->raise();
        m_view->activateWindow();
        return;
    }
    const QPointer<ActionsSettingsWindowController> self(this);
    auto *view = new ActionsSettingsView(
        m_services.actions, { m_services.eventMonitors, m_services.hotkeys, m_services.actions },
        [self] {
            if (self)
                self->closeWindow();
        });
    view->setServiceSettings(m_serviceSettings);
    WindowPlacement::centreOnScreen(
        *view, WindowPlacement::screenAt(m_services.pointerPosition.position()));
    view->show();
    view->raise();
    view->activateWindow();
    m_view = view;
}

void ActionsSettingsWindowController::closeWindow()
{
    ActionsSettingsView *view = m_view;
    m_view.clear();
    if (!view)
        return;
    view->hide();
    view->deleteLater();
}
