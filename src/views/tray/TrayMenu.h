#pragma once

#include "views/tray/TrayMenuCallbacks.h"

#include <QMenu>

#include <functional>

class CustomActionManager;
class KeychainManager;
class LaunchAtLoginManager;
class SelectionSourceSetting;
class SystemClipboard;
class UpdateManager;

// The tray menu: the actions (each runs like its hotkey, which it shows), then the entries for
// the actions settings, the API key, reading the selection directly, launch at login, updates,
// about and quit. A plain QMenu, so
// that the keyboard, access keys and screen readers work in it as in any other menu; the left
// click opens it as the right click does.
class TrayMenu : public QMenu
{
    Q_OBJECT
public:
    struct Services
    {
        CustomActionManager &actions;
        LaunchAtLoginManager &launchAtLogin;
        UpdateManager &updates;
        KeychainManager &keychain;
        SelectionSourceSetting &selectionSource;
        // Whether the platform reads the selection from PRIMARY whatever the setting says.
        const SystemClipboard &systemClipboard;
    };

    TrayMenu(Services services, TrayMenuCallbacks callbacks, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class KeyCheck { ask, skip };
    // Builds the entries afresh from the action list and the services' current states; with
    // KeyCheck::ask the API key's mark follows the keyring's answer.
    void rebuild(KeyCheck keyCheck);
    QAction *addCallbackEntry(const QString &text, const std::function<void()> &callback);

    Services m_services;
    TrayMenuCallbacks m_callbacks;
    void addSelectionSourceEntry();

    QAction *m_launchAtLoginEntry = nullptr;
    QAction *m_selectionSourceEntry = nullptr;
    bool m_rebuildPending = false;
};
