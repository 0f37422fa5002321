#include "views/tray/TrayMenuView.h"

#include "services/CustomActionManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/UpdateManager.h"
#include "services/keyring/KeychainManager.h"
#include "views/tray/MenuItemButton.h"
#include "views/widgets/DesktopStyle.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor checkGreen(0x34, 0xc7, 0x59);

} // namespace

TrayMenuView::TrayMenuView(Services services, TrayMenuCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_callbacks(std::move(callbacks))
    , m_layout(new QVBoxLayout(this))
{
    setFixedWidth(width);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    // Rebuilt on the next turn of the event loop: the change may come from a click on an entry
    // that a rebuild would delete under its own feet.
    connect(&m_services.actions, &CustomActionManager::actionsChanged, this, [this] {
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_rebuildPending)
                rebuild();
        });
    });
    connect(&m_services.launchAtLogin, &LaunchAtLoginManager::isEnabledChanged, this,
            &TrayMenuView::updateLaunchAtLoginMark);
}

MenuItemButton *TrayMenuView::entry(const QString &text) const
{
    for (QWidget *row : m_rows) {
        auto *button = qobject_cast<MenuItemButton *>(row);
        if (button && button->text() == text)
            return button;
    }
    return nullptr;
}

void TrayMenuView::addEntry(MenuItemButton *button)
{
    m_layout->addWidget(button);
    m_rows.append(button);
}

void TrayMenuView::addDivider()
{
    auto *holder = new QWidget(this);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *line = new QFrame(holder);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    line->setPalette(palette);
    layout->addWidget(line);
    m_layout->addWidget(holder);
    m_rows.append(holder);
}

void TrayMenuView::updateLaunchAtLoginMark()
{
    if (!m_launchAtLoginEntry)
        return;
    m_launchAtLoginEntry->setTrailingSymbol(
        m_services.launchAtLogin.isEnabled()
            ? std::optional<MenuItemButton::Symbol>({ QStringLiteral("checkmark"), 12, {} })
            : std::nullopt);
}

void TrayMenuView::rebuild()
{
    m_rebuildPending = false;
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();

    const QList<CustomAction> &actions = m_services.actions.actions();
    if (actions.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No actions configured"), this);
        empty->setFont(DesktopStyle::systemFont(12));
        empty->setContentsMargins(12, 6, 12, 6);
        QPalette palette = empty->palette();
        palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
        empty->setPalette(palette);
        m_layout->addWidget(empty);
        m_rows.append(empty);
    }
    for (const CustomAction &action : actions) {
        auto *button = new MenuItemButton(action.name, this);
        button->setTrailingText(action.hotkey.linuxDisplayString());
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (m_callbacks.onAction)
                m_callbacks.onAction(action);
        });
        addEntry(button);
    }
    addDivider();

    auto *manageActions = new MenuItemButton(QStringLiteral("Manage Actions..."), this);
    manageActions->setEnabled(bool(m_callbacks.onManageActions));
    if (!m_callbacks.onManageActions)
        manageActions->setToolTip(manageActionsUnavailable);
    connect(manageActions, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onManageActions)
            m_callbacks.onManageActions();
    });
    addEntry(manageActions);

    auto *apiKey = new MenuItemButton(QStringLiteral("Set API Key..."), this);
    // The menu shows at once; the mark follows when the keyring answers, unless the entry has
    // been rebuilt by then.
    m_services.keychain.hasAPIKey(apiKey, [apiKey](const KeychainManager::KeyPresence &key) {
        if (key.hasKey)
            apiKey->setTrailingSymbol(
                MenuItemButton::Symbol { QStringLiteral("checkmark.circle.fill"), 10, checkGreen });
    });
    connect(apiKey, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onSetAPIKey)
            m_callbacks.onSetAPIKey();
    });
    addEntry(apiKey);

    m_launchAtLoginEntry = new MenuItemButton(QStringLiteral("Launch at Login"), this);
    updateLaunchAtLoginMark();
    connect(m_launchAtLoginEntry, &QAbstractButton::clicked, &m_services.launchAtLogin,
            &LaunchAtLoginManager::toggle);
    addEntry(m_launchAtLoginEntry);

    auto *updates = new MenuItemButton(QStringLiteral("Check for Updates..."), this);
    updates->setEnabled(m_services.updates.canCheckForUpdates());
    updates->setToolTip(m_services.updates.unavailableReason());
    connect(updates, &QAbstractButton::clicked, &m_services.updates,
            &UpdateManager::checkForUpdates);
    addEntry(updates);
    addDivider();

    auto *about = new MenuItemButton(QStringLiteral("About Brimlark"), this);
    connect(about, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onAbout)
            m_callbacks.onAbout();
    });
    addEntry(about);
    auto *quit = new MenuItemButton(QStringLiteral("Quit"), this);
    connect(quit, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onQuit)
            m_callbacks.onQuit();
    });
    addEntry(quit);
}
