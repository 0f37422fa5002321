#include "views/tray/TrayController.h"

#include "services/CustomActionManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/UpdateManager.h"
#include "services/keyring/KeychainManager.h"
#include "views/tray/BrimlarkIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

TrayController::TrayController(TrayMenuView::Services services, TrayMenuCallbacks callbacks,
                               QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_callbacks(std::move(callbacks))
    , m_trayIcon(new QSystemTrayIcon(this))
    , m_menu(new QMenu)
{
    m_trayIcon->setToolTip(QStringLiteral("Brimlark"));
    updateIcon();
    // Filled each time it opens, so that its marks and states are current; at start without
    // asking the keyring, whose answer nobody would see.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(KeyCheck::ask); });
    rebuildMenu(KeyCheck::skip);
    m_trayIcon->setContextMenu(m_menu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Each press of a quick pair toggles too: the second one closes what the first
                // opened, as the user meant.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT activated(iconGeometry());
            });
    qApp->installEventFilter(this);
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

bool TrayController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        updateIcon();
    return QObject::eventFilter(watched, event);
}

void TrayController::updateIcon()
{
    m_trayIcon->setIcon(
        BrimlarkIcon::trayIcon(BrimlarkIcon::foregroundFor(QApplication::palette())));
}

void TrayController::rebuildMenu(KeyCheck keyCheck)
{
    m_menu->clear();
    const QList<CustomAction> &actions = m_services.actions.actions();
    if (actions.isEmpty())
        m_menu->addAction(QStringLiteral("No actions configured"))->setEnabled(false);
    for (const CustomAction &action : actions) {
        // The tab puts the hotkey into the menu's shortcut column; in words, as the desktop
        // names keys.
        QAction *entry =
            m_menu->addAction(action.name + QLatin1Char('\t') + action.hotkey.linuxDisplayString());
        connect(entry, &QAction::triggered, this, [this, action] {
            if (m_callbacks.onAction)
                m_callbacks.onAction(action);
        });
    }
    m_menu->addSeparator();

    QAction *manageActions = m_menu->addAction(QStringLiteral("Manage Actions..."));
    manageActions->setEnabled(bool(m_callbacks.onManageActions));
    if (!m_callbacks.onManageActions)
        manageActions->setToolTip(TrayMenuView::manageActionsUnavailable);
    connect(manageActions, &QAction::triggered, this, [this] {
        if (m_callbacks.onManageActions)
            m_callbacks.onManageActions();
    });

    QAction *apiKey = m_menu->addAction(QStringLiteral("Set API Key..."));
    apiKey->setCheckable(true);
    // The menu opens at once; the mark follows when the keyring answers, unless the menu has
    // been rebuilt (and this entry deleted) by then.
    if (keyCheck == KeyCheck::ask)
        m_services.keychain.hasAPIKey(apiKey, [apiKey](const KeychainManager::KeyPresence &key) {
            apiKey->setChecked(key.hasKey);
        });
    connect(apiKey, &QAction::triggered, this, [this] {
        if (m_callbacks.onSetAPIKey)
            m_callbacks.onSetAPIKey();
    });

    QAction *launchAtLogin = m_menu->addAction(QStringLiteral("Launch at Login"));
    launchAtLogin->setCheckable(true);
    launchAtLogin->setChecked(m_services.launchAtLogin.isEnabled());
    connect(launchAtLogin, &QAction::triggered, &m_services.launchAtLogin,
            &LaunchAtLoginManager::toggle);

    QAction *updates = m_menu->addAction(QStringLiteral("Check for Updates..."));
    updates->setEnabled(m_services.updates.canCheckForUpdates());
    updates->setToolTip(m_services.updates.unavailableReason());
    connect(updates, &QAction::triggered, &m_services.updates, &UpdateManager::checkForUpdates);
    m_menu->addSeparator();

    connect(m_menu->addAction(QStringLiteral("About Brimlark")), &QAction::triggered, this, [this] {
        if (m_callbacks.onAbout)
            m_callbacks.onAbout();
    });
    connect(m_menu->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] {
        if (m_callbacks.onQuit)
            m_callbacks.onQuit();
    });
    m_menu->setToolTipsVisible(true);
}
