#pragma once

#include "views/tray/TrayMenuCallbacks.h"

#include <QWidget>

class CustomActionManager;
class KeychainManager;
class LaunchAtLoginManager;
class MenuItemButton;
class QVBoxLayout;
class UpdateManager;

// The content of the tray popover: the actions (each runs like its hotkey), then the entries
// for the actions settings, the API key, launch at login, updates, about and quit.
class TrayMenuView : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        CustomActionManager &actions;
        LaunchAtLoginManager &launchAtLogin;
        UpdateManager &updates;
        KeychainManager &keychain;
    };

    static constexpr int width = 220;
    static inline const QString manageActionsUnavailable =
        QStringLiteral("The actions settings window is not available in this version.");

    TrayMenuView(Services services, TrayMenuCallbacks callbacks, QWidget *parent = nullptr);

    // Builds the entries afresh: reads the action list and whether an update check can start,
    // and asks whether a key is stored (its mark follows the answer). The view is empty until the
    // first call (the popover makes it before each showing).
    void rebuild();
    // The entry with this text, or null.
    MenuItemButton *entry(const QString &text) const;

private:
    void addEntry(MenuItemButton *button);
    void addDivider();
    void updateLaunchAtLoginMark();

    Services m_services;
    TrayMenuCallbacks m_callbacks;
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
    MenuItemButton *m_launchAtLoginEntry = nullptr;
    bool m_rebuildPending = false;
};
