#include "views/settings/ActionsSettingsWindowController.h"

#include "platform/DesktopWindows.h"
#include "platform/PointerPosition.h"
#include "views/popup/PopupPanel.h"
#include "views/settings/ActionsSettingsView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

ActionsSettingsWindowController::ActionsSettingsWindowController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

ActionsSettingsWindowController::~ActionsSettingsWindowController()
{
    // At once, not later: an editor in it stops recording while the hotkeys still exist.
    delete m_panel.data();
}

PopupPanel *ActionsSettingsWindowController::panel() const
{
    return m_panel;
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

QPoint ActionsSettingsWindowController::panelOrigin(QPoint pointer, const QRect &visibleFrame,
                                                    QSize panelSize)
{
    const int rightmost =
        visibleFrame.left() + visibleFrame.width() - panelSize.width() - edgeMargin;
    const int x = std::max(visibleFrame.left() + edgeMargin,
                           std::min(rightmost, pointer.x() - panelSize.width() / 2));
    return { x, visibleFrame.top() + edgeMargin };
}

void ActionsSettingsWindowController::showWindow()
{
    if (m_panel) {
        m_panel->raise();
        m_panel->activateWindow();
        return;
    }
    const bool composited = !m_desktopWindows || m_desktopWindows->isCompositing();
    const CardBackdrop::Kind backdrop =
        composited ? CardBackdrop::Kind::composited : CardBackdrop::Kind::opaque;
    const QPointer<ActionsSettingsWindowController> self(this);
    auto *view = new ActionsSettingsView(
        m_services.actions, { m_services.eventMonitors, m_services.hotkeys, m_services.actions },
        backdrop, [self] {
            if (self)
                self->closeWindow();
        });
    view->setServiceSettings(m_serviceSettings);

    const QSize size = view->size();
    const QMargins margins(ActionsSettingsView::shadowMargin, ActionsSettingsView::shadowMargin,
                           ActionsSettingsView::shadowMargin, ActionsSettingsView::shadowMargin);
    auto *panel =
        new PopupPanel(margins, ActionsSettingsView::contentSize, ActionsSettingsView::contentSize);
    panel->setObjectName(QStringLiteral("actionsSettingsPanel"));
    panel->setWindowTitle(QStringLiteral("Actions"));
    if (composited)
        panel->setAttribute(Qt::WA_TranslucentBackground);
    else
        panel->setCornerMask(ActionsSettingsView::cornerRadius);
    panel->setContentWidget(view);
    panel->resize(size);

    QPoint origin(0, 0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        origin =
            panelOrigin(m_services.pointerPosition.position(), screen->availableGeometry(), size);
    panel->showAt(origin);
    if (m_desktopWindows && panel->windowHandle())
        m_desktopWindows->showOnAllWorkspaces(*panel->windowHandle());
    // Unlike the popup, this window is for typing into: it takes the focus at once.
    panel->setAllowsKeyStatus(true);
    connect(panel, &PopupPanel::closed, this, [this, panel] {
        if (m_panel == panel)
            closeWindow();
    });
    m_panel = panel;
    m_view = view;
}

void ActionsSettingsWindowController::closeWindow()
{
    PopupPanel *panel = m_panel;
    m_panel.clear();
    m_view.clear();
    if (!panel)
        return;
    panel->hide();
    panel->deleteLater();
}
