#include "views/tray/TrayController.h"

#include "views/tray/BrimlarkIcon.h"

#include <QSystemTrayIcon>

TrayController::TrayController(TrayMenu::Services services, TrayMenuCallbacks callbacks,
                               QObject *parent)
    : QObject(parent)
    , m_trayIcon(new QSystemTrayIcon(this))
    , m_menu(new TrayMenu(services, std::move(callbacks)))
{
    m_trayIcon->setToolTip(QStringLiteral("Brimlark"));
    m_trayIcon->setIcon(BrimlarkIcon::trayIcon());
    m_trayIcon->setContextMenu(m_menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // While the menu is open its grab takes every press; a press soon after it
                // closed (by Escape, say) comes as a double click, and opens it as any other.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT activated(iconGeometry());
            });
    // Shown whether or not a tray is there now: Qt docks the icon when a tray host appears.
    m_trayIcon->show();
}

TrayController::~TrayController()
{
    delete m_menu;
}

std::optional<QRect> TrayController::iconGeometry() const
{
    const QRect geometry = m_trayIcon->geometry();
    if (geometry.isEmpty())
        return std::nullopt;
    return geometry;
}
