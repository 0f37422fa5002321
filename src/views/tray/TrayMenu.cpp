#include "views/tray/TrayMenu.h"

#include "platform/SystemClipboard.h"
#include "services/CustomActionManager.h"
#include "services/LaunchAtLoginManager.h"
#include "services/SelectionSourceSetting.h"
#include "services/UpdateManager.h"
#include "services/keyring/KeychainManager.h"
#include "utilities/BrimlarkColors.h"

#include <QKeyEvent>
#include <QTimer>

TrayMenu::TrayMenu(Services services, TrayMenuCallbacks callbacks, QWidget *parent)
    : QMenu(parent)
    , m_services(services)
    , m_callbacks(std::move(callbacks))
{
    // The name screen readers announce for the menu, and its window's title.
    setWindowTitle(tr("Brimlark Menu"));
    setToolTipsVisible(true);
    // The highlight of the entry under the pointer or the keyboard is the program's accent.
    QPalette accent = palette();
    accent.setColor(QPalette::Highlight, brimlarkPurple());
    accent.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(accent);

    // Filled each time it opens, so that its marks and states are current; at start without
    // asking the keyring, whose answer nobody would see.
    connect(this, &QMenu::aboutToShow, this, [this] { rebuild(KeyCheck::ask); });
    rebuild(KeyCheck::skip);
    // Rebuilt on the next turn of the event loop: the change may come from one of its entries,
    // which a rebuild would delete under its own feet.
    connect(&m_services.actions, &CustomActionManager::actionsChanged, this, [this] {
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_rebuildPending)
                rebuild(isVisible() ? KeyCheck::ask : KeyCheck::skip);
        });
    });
    connect(&m_services.launchAtLogin, &LaunchAtLoginManager::isEnabledChanged, this,
            [this](bool isEnabled) { m_launchAtLoginEntry->setChecked(isEnabled); });
    connect(&m_services.selectionSource, &SelectionSourceSetting::sourceChanged, this,
            [this](SelectionSourceSetting::Source source) {
                if (m_selectionSourceEntry->isEnabled())
                    m_selectionSourceEntry->setChecked(source
                                                       == SelectionSourceSetting::Source::primary);
            });
}

void TrayMenu::addSelectionSourceEntry()
{
    m_selectionSourceEntry = addAction(tr("Read Selection &Directly"));
    m_selectionSourceEntry->setCheckable(true);
    if (m_services.systemClipboard.readsSelectedTextFromPrimary()) {
        m_selectionSourceEntry->setChecked(true);
        m_selectionSourceEntry->setEnabled(false);
        m_selectionSourceEntry->setToolTip(
            tr("In a Wayland session Brimlark always reads the highlighted text directly."));
        return;
    }
    m_selectionSourceEntry->setChecked(m_services.selectionSource.source()
                                       == SelectionSourceSetting::Source::primary);
    m_selectionSourceEntry->setToolTip(
        tr("Take the highlighted text as it is, without sending a copy shortcut and without "
           "touching the clipboard."));
    connect(m_selectionSourceEntry, &QAction::triggered, &m_services.selectionSource,
            [&setting = m_services.selectionSource](bool isChecked) {
                setting.setSource(isChecked ? SelectionSourceSetting::Source::primary
                                            : SelectionSourceSetting::Source::copy);
            });
}

void TrayMenu::keyPressEvent(QKeyEvent *event)
{
    // Space chooses the highlighted entry, as in the desktop's own menus; Qt's Fusion style
    // leaves that to Return.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QMenu::keyPressEvent(&returnKey);
        return;
    }
    QMenu::keyPressEvent(event);
}

QAction *TrayMenu::addCallbackEntry(const QString &text, const std::function<void()> &callback)
{
    QAction *entry = addAction(text);
    connect(entry, &QAction::triggered, this, [callback] {
        if (callback)
            callback();
    });
    return entry;
}

void TrayMenu::rebuild(KeyCheck keyCheck)
{
    m_rebuildPending = false;
    clear();
    const QList<CustomAction> &customActions = m_services.actions.actions();
    if (customActions.isEmpty())
        addAction(tr("No actions configured"))->setEnabled(false);
    for (const CustomAction &action : customActions) {
        // A name is shown as typed: an ampersand in it is no access key. The tab puts the
        // hotkey into the menu's shortcut column.
        QString name = action.displayName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        connect(addAction(name + QLatin1Char('\t') + action.hotkey.linuxDisplayString()),
                &QAction::triggered, this, [this, action] {
                    if (m_callbacks.onAction)
                        m_callbacks.onAction(action);
                });
    }
    addSeparator();

    QAction *manageActions =
        addCallbackEntry(tr("&Manage Actions..."), m_callbacks.onManageActions);
    manageActions->setEnabled(bool(m_callbacks.onManageActions));
    if (!m_callbacks.onManageActions)
        manageActions->setToolTip(
            tr("The actions settings window is not available in this version."));

    QAction *apiKey = addCallbackEntry(tr("Set API &Key..."), m_callbacks.onSetAPIKey);
    apiKey->setCheckable(true);
    // The menu opens at once; the mark follows when the keyring answers, unless the menu has
    // been rebuilt (and this entry deleted) by then.
    if (keyCheck == KeyCheck::ask)
        m_services.keychain.hasAPIKey(apiKey, [apiKey](const KeychainManager::KeyPresence &key) {
            apiKey->setChecked(key.hasKey);
        });

    addSelectionSourceEntry();

    m_launchAtLoginEntry = addAction(tr("&Launch at Login"));
    m_launchAtLoginEntry->setCheckable(true);
    m_launchAtLoginEntry->setChecked(m_services.launchAtLogin.isEnabled());
    connect(m_launchAtLoginEntry, &QAction::triggered, &m_services.launchAtLogin,
            &LaunchAtLoginManager::toggle);

    QAction *updates = addAction(tr("Check for &Updates..."));
    updates->setEnabled(m_services.updates.canCheckForUpdates());
    updates->setToolTip(m_services.updates.unavailableReason());
    connect(updates, &QAction::triggered, &m_services.updates, &UpdateManager::checkForUpdates);
    addSeparator();

    addCallbackEntry(tr("&About Brimlark"), m_callbacks.onAbout);
    addCallbackEntry(tr("&Quit"), m_callbacks.onQuit);
}
